// Frame cost of the last stage drawn by the GL renderer with the full art, on a hidden window under
// SDL's offscreen driver (Mesa draws it on the CPU, so the figures include the rasterising). Counters:
// the world's draws (opaque instanced batches, blended batches, one shadow pass per opaque batch), the
// shapes drawn, and the GL draw calls the renderer counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/UiBatch.h"
#include "engine/render/WorldDrawList.h"
#include "engine/scene/SceneManager.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace {

void BM_Stage11RenderedFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = engine::SdlWindowBackend::Open(o, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    scenario::ScenarioHarness h(7, std::move(window));
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 11;
        info.Review = game::eReview::S;
    });
    if (!h.StartCountDown()) {
        state.SkipWithError("the stage clock never started");
        return;
    }
    h.PressAttack();
    for (auto _ : state) h.Step();

    int drawCalls = engine::RenderStats::Frame().drawCalls;
    engine::WorldDrawList list;
    if (engine::Camera* cam = engine::Camera::main()) list.Build(cam->viewMatrix());
    state.counters["opaque_batches"] = static_cast<double>(list.opaque.size());
    state.counters["blended_batches"] = static_cast<double>(list.blendedBatches.size());
    state.counters["shapes"] = static_cast<double>(list.instances.size());
    state.counters["gl_draw_calls"] = drawCalls;
}
BENCHMARK(BM_Stage11RenderedFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// The CPU side of the world pass alone: gathering and batching every shape of the stage-11 office with
// the boss chasing, without GL (headless), so the art's own cost shows apart from the rasteriser.
void BM_Stage11WorldDrawList(benchmark::State& state) {
    scenario::ScenarioHarness h(7);
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 11;
        info.Review = game::eReview::S;
    });
    if (!h.StartCountDown()) {
        state.SkipWithError("the stage clock never started");
        return;
    }
    h.PressAttack();
    h.StepSeconds(1);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        state.SkipWithError("no world camera");
        return;
    }
    engine::WorldDrawList list;
    for (auto _ : state) {
        list.Build(cam->viewMatrix());
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["opaque_batches"] = static_cast<double>(list.opaque.size());
    state.counters["shapes"] = static_cast<double>(list.instances.size());
}
BENCHMARK(BM_Stage11WorldDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
