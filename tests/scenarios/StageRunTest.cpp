// Whole stages played headless on the shipped content.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/data/StageDataAccess.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using game::eUIWindowType;
using game::NpcFSM;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Stage 1 from the lobby to the result: stand up, rob four coworkers of the front row, sit down at the
// last one's desk and let the clock run out. 800,000 clears the 750,000 qualification.
TEST(StageRunTest, StageOneFromCountDownToClearedResult) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    ASSERT_NE(h.Manager(), nullptr);
    ASSERT_NE(h.Player(), nullptr);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UITopBar));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_FALSE(h.Manager()->IsTimer);

    ASSERT_TRUE(h.StartCountDown()) << Joined(h.Problems());
    EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);
    h.PressAttack();  // seated: stands up
    h.Step();
    EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Idle);

    const int64_t moneyBefore = h.Profile().TotalSalary;
    for (float deskX : {11.0f, 14.0f, 17.0f}) {
        SCOPED_TRACE(deskX);
        ASSERT_TRUE(h.StrikeUntilStunned(h.FrontRowCoworker(deskX), true));
    }
    NpcFSM* last = h.FrontRowCoworker(5.0f);
    ASSERT_TRUE(h.StrikeUntilStunned(last, false));
    EXPECT_EQ(h.Player()->GetSalary(), 800000);
    EXPECT_EQ(h.Profile().TotalSalary - moneyBefore, 800000);

    // Beside the freed desk the attack button seats him.
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    h.PressAttack();
    h.Step();
    EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);

    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 95));
    EXPECT_FALSE(h.Manager()->IsTimer);
    EXPECT_EQ(h.Profile().StageID, 2);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIAllClear));
    ExpectNoProblems(h);
}

// The judgement at time over on a real stage: exactly the qualifying salary clears and advances the
// stage once, one unit less fails and leaves it, and the last stage ends in the all-clear window.
TEST(StageRunTest, TimeOverJudgesTheSalaryAgainstTheQualification) {
    struct Case {
        int stage;
        int64_t belowQualify;
        int stageAfter;
        eUIWindowType shown;
        eUIWindowType notShown;
    };
    for (const Case& c : {Case{1, 0, 2, eUIWindowType::UIClear, eUIWindowType::UIAllClear},
                          Case{1, 1, 1, eUIWindowType::UIClear, eUIWindowType::UIAllClear},
                          Case{5, 0, 6, eUIWindowType::UIClear, eUIWindowType::UIAllClear},
                          // The all-clear grants the first coworker not owned yet and starts the run over.
                          Case{11, 0, 1, eUIWindowType::UIAllClear, eUIWindowType::UIClear}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " minus " << c.belowQualify);
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) { info.StageID = c.stage; });
        ASSERT_TRUE(h.StartCountDown());
        const game::StageData* record = game::STAGEDATA::GetData(c.stage);
        ASSERT_NE(record, nullptr);
        h.Player()->salary = record->Qualify - c.belowQualify;
        h.Manager()->TimeLimit = 1.5f;  // the judgement, not the wait, is under test
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(c.shown); }, 5));
        EXPECT_FALSE(h.IsShown(c.notShown));
        EXPECT_EQ(h.Profile().StageID, c.stageAfter);
        // Time over runs once: nothing restarts the clock or advances the stage again.
        h.StepSeconds(2);
        EXPECT_FALSE(h.Manager()->IsTimer);
        EXPECT_EQ(h.Profile().StageID, c.stageAfter);
        ExpectNoProblems(h);
    }
}

// The HUD's clock over a whole 90-second stage: 01:30 first, then every whole second down to 00:00, each
// shown once and in order, then the result.
TEST(StageRunTest, HudClockShowsEverySecondOfNinety) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    const std::string path = "ScreenRoot/Camera/UITopBar/Panel/Label_Time";
    EXPECT_EQ(h.Label(path), "01:30");
    ASSERT_TRUE(h.StartCountDown());
    std::vector<std::string> shown{h.Label(path)};
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (std::string t = h.Label(path); t != shown.back()) shown.push_back(t);
            return h.IsShown(eUIWindowType::UIClear);
        },
        100));
    ASSERT_EQ(shown.size(), 91u);
    for (int i = 0; i <= 90; ++i) {
        int left = 90 - i;
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        EXPECT_EQ(shown[static_cast<size_t>(i)], text);
    }
    EXPECT_LT(h.Manager()->TimeLimit, 0);
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

TEST(TitleScenarioTest, TitleSceneShowsTheTitleWindowWithItsMusic) {
    ScenarioHarness h;
    EXPECT_TRUE(h.IsShown(game::eUIWindowType::UITitle));
    EXPECT_EQ(h.SoundCount("TitleBGM"), 1);
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario

// The attack key presses the HUD's attack button while the clock runs: the seated player stands up.
// Before the count-down has ended it does nothing.
TEST(StageRunTest, TheAttackKeyPressesTheAttackButton) {
    scenario::ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    h.HoldKey(engine::KeyCode::Space);
    h.Step(2);
    h.ReleaseKey(engine::KeyCode::Space);
    h.Step(2);
    ASSERT_TRUE(h.StartCountDown());
    EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);
    h.HoldKey(engine::KeyCode::Space);
    h.Step(2);
    h.ReleaseKey(engine::KeyCode::Space);
    EXPECT_TRUE(h.WaitUntilPlayerFree());
}
