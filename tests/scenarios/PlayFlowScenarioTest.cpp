// One stage of the shipped game from its count-down to the next stage's lobby, through the windows
// alone: nothing but clicks on their buttons and the walking keys.
#include <gtest/gtest.h>

#include "engine/ui/UITestDriver.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowType;

TEST(PlayFlowScenarioTest, FromTheCountDownThroughAClearedStageToTheNextLobby) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    ASSERT_TRUE(h.IsShown(eUIWindowType::UILobby));
    ASSERT_TRUE(h.StartCountDown());

    // Up, four coworkers of the front row, then back into a chair until the clock runs out.
    h.PressAttack();
    h.Step();
    for (float deskX : {11.0f, 14.0f, 17.0f}) {
        SCOPED_TRACE(deskX);
        ASSERT_TRUE(h.StrikeUntilStunned(h.FrontRowCoworker(deskX), true));
    }
    ASSERT_TRUE(h.StrikeUntilStunned(h.FrontRowCoworker(5.0f), false));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    h.PressAttack();
    h.Step();
    ASSERT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 95));
    EXPECT_EQ(h.Profile().StageID, 2);

    // On from the results: a fresh game scene with the next stage and its lobby.
    const game::GameManager* played = h.Manager();
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIClear/Panel/Button_Play"));
    h.Step(2);
    ASSERT_NE(h.Manager(), played);
    EXPECT_EQ(h.Manager()->stage->Info.Index, 2);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UITopBar));
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
