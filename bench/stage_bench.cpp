// Headless frame cost of a real stage: the last stage's office with every coworker, the roaming
// obstacles and the boss chasing a standing player, on the shipped content.
#include <benchmark/benchmark.h>

#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace {

void BM_StageFrameWithChase(benchmark::State& state) {
    scenario::ScenarioHarness h(7);
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 11;
        info.Review = game::eReview::S;  // a catch costs a grade and play goes on
    });
    if (!h.StartCountDown()) {
        state.SkipWithError("the stage clock never started");
        return;
    }
    h.PressAttack();  // up from the desk: the boss gives chase
    for (auto _ : state) h.Step();
    state.counters["clock_running"] = h.Manager() && h.Manager()->IsTimer ? 1 : 0;
    state.counters["player_state"] = h.Player() ? static_cast<int>(h.Player()->state) : -1;
    state.counters["remaining_s"] = h.Manager() ? h.Manager()->TimeLimit : -1;
}
// 1,200 frames are 20 s of play: the chase, the throws and a catch or two.
BENCHMARK(BM_StageFrameWithChase)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
