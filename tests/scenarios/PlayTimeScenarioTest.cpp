// The profile's played time counts the time the stage clock runs: not the count-down, not a pause, and
// it is stored with the profile at the next save.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UITestDriver.h"
#include "game/data/StageDataAccess.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowType;

constexpr float kSlack = 3 * ScenarioHarness::kFrame;

float StoredPlayTime() {
    game::UserInfo info;
    std::string error;
    game::User::ReadProfileText(engine::Preferences::GetString("UserData"), info, error, nullptr);
    return info.TotalPlayTime;
}

// From 100 s, and from a long-played profile (about 167 hours, where a float sum of frame times would
// stand still): the played time grows by the time the clock ran, and by nothing else.
TEST(PlayTimeScenarioTest, CountsTheRunningClockOnlyAndIsSavedWithTheProfile) {
    for (float start : {100.0f, 600'000.0f}) {
        SCOPED_TRACE(start);
        // A float this large holds steps of 1/16 s.
        const float slack = start > 1000 ? 0.13f : kSlack;
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = 3;
            info.TotalPlayTime = start;
        });
        h.StepSeconds(2);  // in the lobby
        EXPECT_FLOAT_EQ(h.Profile().TotalPlayTime, start);
        ASSERT_TRUE(h.StartCountDown());
        EXPECT_NEAR(h.Profile().TotalPlayTime, start, slack) << "the count-down is not play";

        h.StepSeconds(4);
        EXPECT_NEAR(h.Profile().TotalPlayTime, start + 4, slack);

        ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Pause"));
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        const float paused = h.Profile().TotalPlayTime;
        h.StepSeconds(3);
        EXPECT_FLOAT_EQ(h.Profile().TotalPlayTime, paused);
        ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIPause/Panel/Button_Play"));
        ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer && engine::Time::timeScale() > 0; }, 10));
        EXPECT_NEAR(h.Profile().TotalPlayTime, paused, slack);
        h.StepSeconds(2);
        const float played = h.Profile().TotalPlayTime;
        EXPECT_NEAR(played, paused + 2, slack);

        // A passed stage saves the profile; the played time goes with it.
        h.Player()->salary = game::STAGEDATA::GetData(3)->Qualify;
        h.Manager()->TimeLimit = 0.2f;
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 5));
        EXPECT_NEAR(StoredPlayTime(), played + 0.2f, slack);
        EXPECT_FLOAT_EQ(StoredPlayTime(), h.Profile().TotalPlayTime);
        h.StepSeconds(2);
        EXPECT_FLOAT_EQ(StoredPlayTime(), h.Profile().TotalPlayTime) << "the result window is not play";
        ExpectNoProblems(h);
    }
}

}  // namespace
}  // namespace scenario
