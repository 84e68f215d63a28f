// Plays stages headless with the game's stage player, the way the balance tests do, and prints one CSV
// line per run: stage,seed,style,result,salary,qualify,caught.
//
//   balance-run --header
//   balance-run STAGE careful|careless SEED [SEED...]
//
// The profile is set up as if every earlier stage had been cleared (the event stage 1001 follows
// stage 3). A run that never reaches a result window is "none".
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Entity.h"
#include "game/autoplay/StagePlayer.h"
#include "game/data/StageDataAccess.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"

namespace {

constexpr int kEventStage = 1001;

// The event stage's number lies outside the normal sequence, so 1001 becomes profile stage 4,
// while a stage such as 7 stays 7.
int ProfileStageFor(int stage) {
    return stage == kEventStage ? 4 : stage;
}

// Counts the stages before this one whose record raises the review and uses the count as the enum
// value, capped at S. Numbers without a record are skipped. For 1001 only stages 1 to 3 are looked
// at; for stage 1 the count is 0.
game::eReview ReviewFor(int stage) {
    int raised = 0;
    for (int s = 1; s < ProfileStageFor(stage); ++s)
        if (const game::StageData* record = game::STAGEDATA::GetData(s); record && record->IsReview) ++raised;
    return static_cast<game::eReview>(std::min(raised, static_cast<int>(game::eReview::S)));
}

// Accepts the text only if the whole of it is a number in range for T: "12x" fails because parsing
// stops at the x, though out already holds 12 by then.
template <typename T>
bool Parse(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

void PlayOne(int stage, uint64_t seed, bool careful) {
    scenario::ScenarioHarness h(seed);
    h.StartGame([&](game::UserInfo& info) {
        info.StageID = ProfileStageFor(stage);
        info.Review = ReviewFor(stage);
    });
    // The event type is set between two starts, so the second one loads the game with it already
    // in place.
    if (stage == kEventStage) {
        game::User::INSTANCE()->EventType = game::eEventType::Revenge;
        h.StartGame([&](game::UserInfo& info) { info.StageID = ProfileStageFor(stage); });
    }
    const char* style = careful ? "careful" : "careless";
    game::GameManager* gm = h.Manager();
    // The order matters: the count-down is started only once the manager and the player are known
    // to exist.
    if (!gm || !h.Player() || !h.StartCountDown()) {
        std::printf("%d,%llu,%s,none,0,0,0\n", stage, static_cast<unsigned long long>(seed), style);
        return;
    }
    const int64_t qualify = gm->stage->Info.Qualify;
    engine::Entity* go = engine::Entity::Create("StagePlayer");
    auto* player = go->AddComponent<game::StagePlayer>();
    player->style = careful ? game::StagePlayer::Style::Careful : game::StagePlayer::Style::Careless;
    player->pressAttack = [&h] { h.PressAttack(); };
    bool done = false;
    player->StartRoutine(player->Then(player->Play(), &done));
    // The limit is worked out once, before play runs the clock down: a TimeLimit of 60 gives 80.
    // It also ends a run whose routine never sets done.
    h.StepUntil([&] { return done; }, gm->TimeLimit + 20);
    const char* result = "none";
    // A clear window alone is not enough: the salary must reach qualify, and an equal amount
    // counts as clear.
    if (h.IsShown(game::eUIWindowType::UIGameOver))
        result = "gameover";
    else if (h.IsShown(game::eUIWindowType::UIAllClear) || h.IsShown(game::eUIWindowType::UIClear))
        result = h.Player()->GetSalary() >= qualify ? "clear" : "fail";
    const int caught = h.SoundCount("EndCaptured") + h.SoundCount("EndThrow");
    std::printf("%d,%llu,%s,%s,%lld,%lld,%d\n", stage, static_cast<unsigned long long>(seed), style, result,
                static_cast<long long>(h.Player()->GetSalary()), static_cast<long long>(qualify), caught);
    // Flushed per run, so finished rows are kept if a later run dies.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--header") {
        std::puts("stage,seed,style,result,salary,qualify,caught");
        return 0;
    }
    int stage = 0;
    if (args.size() < 3 || !Parse(args[0], stage) || (args[1] != "careful" && args[1] != "careless")) {
        std::fputs("usage: balance-run STAGE careful|careless SEED [SEED...]\n       balance-run --header\n",
                   stderr);
        return 2;
    }
    // Every seed is parsed before the first run, so a bad one leaves no partial output.
    std::vector<uint64_t> seeds;
    for (size_t i = 2; i < args.size(); ++i) {
        uint64_t seed = 0;
        if (!Parse(args[i], seed)) {
            std::fprintf(stderr, "balance-run: '%s' is not a seed\n", std::string(args[i]).c_str());
            return 2;
        }
        seeds.push_back(seed);
    }
    for (uint64_t seed : seeds) PlayOne(stage, seed, args[1] == "careful");
    return 0;
}
