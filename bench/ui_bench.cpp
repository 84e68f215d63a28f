// CPU cost of turning a frame's UI into triangles: the draw list from the live widgets, then the batch
// (sprites, shaped and wrapped labels, glyph quads), on the shipped layouts and the installed fonts.
// Steady frames must rasterise no glyph; the counters say how many they did.
#include <benchmark/benchmark.h>

#include "engine/render/UiTessellator.h"
#include "engine/ui/UIDrawList.h"
#include "game/profile/UserInfo.h"
#include "harness/ScenarioHarness.h"

namespace {

// Times the UI of frames the game plays meanwhile; the game's own frame is not timed.
void MeasureUi(benchmark::State& state, scenario::ScenarioHarness& h) {
    std::vector<engine::UIDrawCommand> commands;
    engine::UiBatch batch;
    // Two seconds of frames first: windows finish their opening tweens (every size they pass through is
    // rasterised once) and the screen's text is shaped; the frames measured should rasterise nothing.
    for (int i = 0; i < 120; ++i) {
        h.Step();
        engine::UIDrawList::Collect(commands);
        batch.Clear();
        engine::BuildUiBatch(commands, batch);
    }
    int64_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h.Step();
        batch.Clear();
        engine::RenderStats::Frame().glyphsRasterised = 0;
        state.ResumeTiming();
        engine::UIDrawList::Collect(commands);
        engine::BuildUiBatch(commands, batch);
        glyphs += engine::RenderStats::Frame().glyphsRasterised;
    }
    state.counters["commands"] = static_cast<double>(commands.size());
    state.counters["vertices"] = static_cast<double>(batch.vertices.size());
    state.counters["calls"] = static_cast<double>(batch.calls.size());
    state.counters["glyphs_rasterised_per_frame"] =
        benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kAvgIterations);
}

void BM_UiLobby(benchmark::State& state) {
    scenario::ScenarioHarness h(7);
    h.StartGame();
    MeasureUi(state, h);
}
BENCHMARK(BM_UiLobby)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The tessellation alone, on the lobby's draw list of one frame, built again and again.
void BM_UiBatchOnlyLobby(benchmark::State& state) {
    scenario::ScenarioHarness h(7);
    h.StartGame();
    h.Step(120);
    std::vector<engine::UIDrawCommand> commands;
    engine::UIDrawList::Collect(commands);
    engine::UiBatch batch;
    engine::BuildUiBatch(commands, batch);
    engine::RenderStats::Frame().glyphsRasterised = 0;
    for (auto _ : state) {
        batch.Clear();
        engine::BuildUiBatch(commands, batch);
    }
    state.counters["glyphs_rasterised"] = engine::RenderStats::Frame().glyphsRasterised;
    state.counters["vertices"] = static_cast<double>(batch.vertices.size());
}
BENCHMARK(BM_UiBatchOnlyLobby)->Unit(benchmark::kMicrosecond);

// The HUD of the last stage while the clock runs: time and salary labels change as it plays.
void BM_UiHudInPlay(benchmark::State& state) {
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
    MeasureUi(state, h);
}
BENCHMARK(BM_UiHudInPlay)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
