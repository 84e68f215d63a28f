// Headless frame cost of a real stage: the last stage's office with every coworker, the roaming
// obstacles and the boss chasing a standing player, on the shipped content. Only frames with the
// stage clock running are timed: after a catch the game holds still for the grade-down notice, and
// those cheap frames would flatter the figure. The clock check between frames goes through the game's
// stored controller, so the timed region is the frame and little else.
#include <benchmark/benchmark.h>

#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"

namespace {

bool ClockRunning() {
    game::GameManager* m = game::GameManager::Existing();
    return m && m->IsTimer;
}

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
    int catches = 0;
    for (auto _ : state) {
        h.Step();
        if (ClockRunning()) continue;
        // Caught: wait out the notice untimed, keep the grade from running out, and stand up again.
        state.PauseTiming();
        ++catches;
        h.Profile().Review = game::eReview::S;
        if (!h.StepUntil(ClockRunning, 10)) {
            state.SkipWithError("the stage clock did not run again after a catch");
            break;
        }
        if (h.Player() && h.Player()->state == game::PlayerFSM::State::Sitdown) h.PressAttack();
        state.ResumeTiming();
    }
    state.counters["catches"] = catches;
    state.counters["remaining_s"] = h.Manager() ? h.Manager()->TimeLimit : -1;
}
// 1,200 timed frames are 20 s of chase, throws included.
BENCHMARK(BM_StageFrameWithChase)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
