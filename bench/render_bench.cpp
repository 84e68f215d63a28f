// What a frame of the last stage costs the CPU with the GL renderer: the office of stage 11 with every
// coworker, the obstacles and the boss chasing a standing player, drawn at 1280 x 720 into a hidden
// window (SDL_VIDEODRIVER=offscreen, so no display is needed). Reports the main thread's CPU time of
// update plus render submission per frame (waits on the driver are left out; under Mesa's llvmpipe the
// vertex shading is done on this thread and counts), its median and 99th percentile, and the draw calls,
// glyphs rasterised and textures uploaded in the steady frames after a warm-up. DESKRAID_STAGE_SHOT=FILE.png
// also keeps a frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiTessellator.h"
#include "engine/render/WorldDrawList.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "harness/ScenarioHarness.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RenderStage11WithChase(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    auto window = engine::SdlWindowBackend::Open(options, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SdlWindowBackend* w = window.get();
    scenario::ScenarioHarness h(7, std::move(window));
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 11;
        info.Review = game::eReview::S;
    });
    if (!h.StartCountDown()) {
        state.SkipWithError("the stage clock never started");
        return;
    }
    h.PressAttack();  // up from the desk: the boss gives chase
    h.Step(120);      // warm-up: meshes built, glyphs rasterised, textures uploaded
    // A look at the stage in the chase: DESKRAID_STAGE_SHOT=stage.png keeps the first measured frame.
    if (const char* shot = std::getenv("DESKRAID_STAGE_SHOT")) w->RequestScreenshot(shot);

    std::vector<double> cpuMs, steadyMs;
    int maxDraws = 0, maxGlyphs = 0, maxUploads = 0, framesWithWork = 0;
    for (auto _ : state) {
        // The thread's own CPU time: waiting on the driver is not work, and a software driver's
        // rasteriser threads are the GPU's share.
        const double start = ThreadSeconds();
        h.Step();
        cpuMs.push_back((ThreadSeconds() - start) * 1000.0);
        const engine::RenderStats& s = engine::RenderStats::Frame();
        maxDraws = std::max(maxDraws, s.drawCalls);
        maxGlyphs = std::max(maxGlyphs, s.glyphsRasterised);
        maxUploads = std::max(maxUploads, s.textureUploads);
        if (s.glyphsRasterised || s.textureUploads)
            ++framesWithWork;
        else
            steadyMs.push_back(cpuMs.back());
    }
    auto percentile = [](std::vector<double> v, double p) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0
                         : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
    };
    state.counters["cpu_ms_median"] = percentile(cpuMs, 0.5);
    state.counters["cpu_ms_p99"] = percentile(cpuMs, 0.99);
    // The same over the frames that rasterised and uploaded nothing.
    state.counters["steady_cpu_ms_median"] = percentile(steadyMs, 0.5);
    state.counters["steady_cpu_ms_p99"] = percentile(steadyMs, 0.99);
    state.counters["draw_calls_max"] = maxDraws;
    state.counters["glyphs_max"] = maxGlyphs;
    state.counters["uploads_max"] = maxUploads;
    state.counters["frames_with_glyphs_or_uploads"] = framesWithWork;
    state.counters["world_instances"] = static_cast<double>(w->renderer().worldList().instances.size());
    state.counters["clock_running"] = h.Manager() && h.Manager()->IsTimer ? 1 : 0;
    if (w->screenshotResult() && !w->screenshotResult()->empty())
        state.SkipWithError(w->screenshotResult()->c_str());
}
// 600 frames are 10 s of play.
BENCHMARK(BM_RenderStage11WithChase)->Iterations(600)->Unit(benchmark::kMillisecond);

// The renderer's own CPU work without a GL driver under it: the same frames, with the world's draw list
// (gathering, sorting, batching) and the UI batch (tessellation, text) built as the GL renderer builds
// them, and nothing sent anywhere. Against the one above it tells our work from the driver's.
class BuildOnlyBackend : public engine::RenderBackend {
public:
    void Render() override {
        engine::RenderStats::Frame() = engine::RenderStats{};
        if (!camera) camera = engine::Entity::FindTagged(engine::Camera::kMainCameraTag);
        if (engine::Entity* cam = camera.Get())
            world.Build(engine::Mat4::View(cam->transform()->position(), cam->transform()->rotation()));
        CollectUI(commands);
        batch.Clear();
        engine::BuildUiBatch(commands, batch);
    }
    engine::Ref<engine::Entity> camera;
    engine::WorldDrawList world;
    std::vector<engine::UIDrawCommand> commands;
    engine::UiBatch batch;
};

void BM_BuildStage11WithChase(benchmark::State& state) {
    auto backend = std::make_unique<BuildOnlyBackend>();
    BuildOnlyBackend* b = backend.get();
    scenario::ScenarioHarness h(7, std::move(backend));
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 11;
        info.Review = game::eReview::S;
    });
    if (!h.StartCountDown()) {
        state.SkipWithError("the stage clock never started");
        return;
    }
    h.PressAttack();
    h.Step(120);
    std::vector<double> cpuMs;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        h.Step();
        cpuMs.push_back((ThreadSeconds() - start) * 1000.0);
    }
    std::sort(cpuMs.begin(), cpuMs.end());
    state.counters["cpu_ms_median"] = cpuMs[cpuMs.size() / 2];
    state.counters["cpu_ms_p99"] = cpuMs[std::min(cpuMs.size() - 1, cpuMs.size() * 99 / 100)];
    state.counters["world_instances"] = static_cast<double>(b->world.instances.size());
    state.counters["world_batches"] =
        static_cast<double>(b->world.opaque.size() + b->world.blendedBatches.size());
    state.counters["ui_calls"] = static_cast<double>(b->batch.calls.size());
}
BENCHMARK(BM_BuildStage11WithChase)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
