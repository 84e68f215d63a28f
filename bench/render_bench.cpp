// What a frame of the last stage costs the CPU with the GL renderer: the office of stage 11 with every
// coworker, the obstacles and the boss chasing a standing player, drawn at 1280 x 720 into a hidden
// window (SDL_VIDEODRIVER=offscreen, so no display is needed). Reports the CPU time of update plus
// render submission per frame (the wait in presenting, where a software driver rasterises, is left
// out), its median and 99th percentile, and the draw calls, glyphs rasterised and textures uploaded
// in the steady frames after a warm-up. DESKRAID_STAGE_SHOT=FILE.png also writes the last frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/render/SdlWindowBackend.h"
#include "engine/render/UiBatch.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace {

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

    std::vector<double> cpuMs, steadyMs;
    int maxDraws = 0, maxGlyphs = 0, maxUploads = 0, framesWithWork = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        h.Step();
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuMs.push_back((total - w->lastPresentSeconds()) * 1000.0);
        const engine::RenderStats& s = engine::RenderStats::Frame();
        maxDraws = std::max(maxDraws, s.drawCalls);
        maxGlyphs = std::max(maxGlyphs, s.glyphsRasterised);
        maxUploads = std::max(maxUploads, s.textureUploads);
        if (s.glyphsRasterised || s.textureUploads) ++framesWithWork;
        else steadyMs.push_back(cpuMs.back());
    }
    auto percentile = [](std::vector<double> v, double p) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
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
    state.counters["clock_running"] = h.Manager() && h.Manager()->IsTimer ? 1 : 0;
    // A look at the stage: DESKRAID_STAGE_SHOT=stage.png writes the frame after the run.
    if (const char* shot = std::getenv("DESKRAID_STAGE_SHOT")) {
        w->RequestScreenshot(shot);
        h.Step();
        if (w->screenshotResult() && !w->screenshotResult()->empty())
            state.SkipWithError(w->screenshotResult()->c_str());
    }
}
// 600 frames are 10 s of play.
BENCHMARK(BM_RenderStage11WithChase)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
