// Every stage played whole, headless, with the boss, by the game's own autoplay strategies under several
// seeds (game/autoplay/StagePlayer: the careful player who stands only when a coworker can be stunned
// before the boss comes near, and the careless one who strikes the nearest coworker without minding him).
// They walk with the keys and call the HUD's attack handler directly. The careful one must clear every
// stage, the careless one must fail most runs of every stage that has a boss, and every run must end in a
// result window with nothing logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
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

namespace scenario {
namespace {

using game::eReview;
using game::eUIWindowType;

constexpr int kEventStage = 1001;
constexpr uint64_t kSeeds[] = {11, 2024, 777001};

// The review a player has on reaching a stage after clearing every earlier one: the stages with a
// review raise before it, counted up from F. The event stage is reached from stage 3, after which the
// profile is at stage 4.
int ProfileStageFor(int stage) {
    return stage == kEventStage ? 4 : stage;
}

eReview ReviewFor(int stage) {
    int raised = 0;
    for (int s = 1; s < ProfileStageFor(stage); ++s)
        if (const game::StageData* record = game::STAGEDATA::GetData(s); record && record->IsReview) ++raised;
    return static_cast<eReview>(std::min(raised, static_cast<int>(eReview::S)));
}

enum class Style { Careful, Careless };

struct Outcome {
    bool ended = false;  // a result window is shown
    eUIWindowType shown = eUIWindowType::UIClear;
    int64_t salary = 0;
    int64_t qualify = 0;
    int caught = 0;
    bool boss = false;  // the stage has one
    std::vector<std::string> problems;
    bool cleared() const { return ended && shown != eUIWindowType::UIGameOver && salary >= qualify; }
};

// Plays one stage to its result window with the game's stage player.
class ScriptedRun {
public:
    ScriptedRun(int stage, uint64_t seed, Style style) : h(seed), stage_(stage), style_(style) {}

    Outcome Play() {
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = ProfileStageFor(stage_);
            info.Review = ReviewFor(stage_);
        });
        if (stage_ == kEventStage) {
            // The event stage is played on the scene load after the event was completed.
            game::User::INSTANCE()->EventType = game::eEventType::Revenge;
            h.StartGame([&](game::UserInfo& info) { info.StageID = ProfileStageFor(stage_); });
        }
        Outcome out;
        game::GameManager* gm = h.Manager();
        if (!gm || !h.Player() || !h.StartCountDown()) {
            out.problems = h.Problems();
            out.problems.push_back("the stage did not start");
            return out;
        }
        out.qualify = gm->stage->Info.Qualify;
        out.boss = h.Boss() != nullptr;

        engine::Entity* go = engine::Entity::Create("StagePlayer");
        auto* player = go->AddComponent<game::StagePlayer>();
        player->style =
            style_ == Style::Careful ? game::StagePlayer::Style::Careful : game::StagePlayer::Style::Careless;
        // The HUD's attack handler at once, as these balance figures were set; the game's own run taps the
        // button on the screen (two frames later), which AutoplayScenarioTest plays.
        player->pressAttack = [this] { h.PressAttack(); };
        bool done = false;
        player->StartRoutine(player->Then(player->Play(), &done));
        // A few restarts stop the clock for 2 s each.
        h.StepUntil([&] { return done; }, gm->TimeLimit + 20);
        for (eUIWindowType t : {eUIWindowType::UIGameOver, eUIWindowType::UIAllClear, eUIWindowType::UIClear})
            if (h.IsShown(t)) {
                out.shown = t;
                out.ended = true;
            }
        out.salary = h.Player()->GetSalary();
        out.caught = h.SoundCount("EndCaptured") + h.SoundCount("EndThrow");
        out.problems = h.Problems();
        return out;
    }

private:
    mutable ScenarioHarness h;
    int stage_;
    Style style_;
};

std::string Describe(const Outcome& o) {
    const char* shown = !o.ended                               ? "no result"
                        : o.shown == eUIWindowType::UIClear    ? "UIClear"
                        : o.shown == eUIWindowType::UIAllClear ? "UIAllClear"
                                                               : "UIGameOver";
    char text[160];
    std::snprintf(text, sizeof text, "%s, salary %lld of %lld, caught %d", shown,
                  static_cast<long long>(o.salary), static_cast<long long>(o.qualify), o.caught);
    return text;
}

// A run is played once and kept, so that both tests judge the same careful runs without playing them twice.
Outcome PlayAndReport(int stage, uint64_t seed, Style style) {
    static std::map<std::tuple<int, uint64_t, Style>, Outcome> played;
    const auto key = std::make_tuple(stage, seed, style);
    if (const auto it = played.find(key); it != played.end()) return it->second;
    ScriptedRun run(stage, seed, style);
    const Outcome o = played.emplace(key, run.Play()).first->second;
    std::printf("stage %d seed %llu %s: %s\n", stage, static_cast<unsigned long long>(seed),
                style == Style::Careful ? "careful" : "careless", Describe(o).c_str());
    return o;
}

class BalanceRunTest : public ::testing::TestWithParam<int> {};

// Both scripts, every seed: each run ends in a result window with nothing logged, and the careless
// player fails most runs of a stage with a boss.
TEST_P(BalanceRunTest, EveryRunEndsInAResultWindowAndTheCarelessPlayerFails) {
    const int stage = GetParam();
    int carelessCleared = 0;
    bool boss = false;
    for (uint64_t seed : kSeeds) {
        for (Style style : {Style::Careful, Style::Careless}) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << (style == Style::Careful ? " careful" : " careless"));
            const Outcome o = PlayAndReport(stage, seed, style);
            EXPECT_TRUE(o.ended) << Describe(o);
            for (const std::string& line : o.problems) ADD_FAILURE() << "logged: " << line;
            if (style == Style::Careless && o.cleared()) ++carelessCleared;
            boss = boss || o.boss;
        }
    }
    // Without a boss (stage 1) there is nothing to be careless about.
    EXPECT_EQ(boss, stage != 1);
    if (boss) {
        EXPECT_LT(carelessCleared * 2, static_cast<int>(std::size(kSeeds)));
    }
}

// The careful script clears every stage on every seed.
TEST_P(BalanceRunTest, TheCarefulPlayerClears) {
    const int stage = GetParam();
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Outcome o = PlayAndReport(stage, seed, Style::Careful);
        EXPECT_TRUE(o.cleared()) << Describe(o);
        const eUIWindowType expected =
            ProfileStageFor(stage) == 11 ? eUIWindowType::UIAllClear : eUIWindowType::UIClear;
        EXPECT_EQ(o.shown, expected) << Describe(o);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, BalanceRunTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kEventStage),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace scenario
