// Stage 1 played with the keyboard alone and with a gamepad's events alone: the lobby's play button
// reached by the window focus, the stage walked, struck and sat out, the result window moved on from,
// and never a touch.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/KeyFocus.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindowManager.h"
#include "tests/scenarios/ScenarioExpect.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace scenario {
namespace {

using engine::KeyCode;
using game::eUIWindowType;
using Device = ScenarioHarness::Device;

class ControlsScenarioTest : public ::testing::TestWithParam<Device> {
protected:
    bool pad() const { return GetParam() == Device::Pad; }
    // Enter on the keyboard, A on the pad.
    void Confirm() {
        if (pad())
            h.TapPad(SDL_CONTROLLER_BUTTON_A);
        else
            h.Tap(KeyCode::Return);
    }
    void Attack() {
        if (pad())
            h.TapPad(SDL_CONTROLLER_BUTTON_A);
        else
            h.Tap(KeyCode::Space);
    }
    void Sit() {
        if (pad())
            h.TapPad(SDL_CONTROLLER_BUTTON_X);
        else
            h.Tap(KeyCode::E);
    }
    game::UITopBar* Hud() { return game::UIWindowManager::Get()->FindWindow<game::UITopBar>(); }

    ScenarioHarness h;
};

TEST_P(ControlsScenarioTest, StageOneFromTheLobbyToTheNextLobby) {
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    h.PlayBy(GetParam());
    ASSERT_TRUE(h.IsShown(eUIWindowType::UILobby));

    // The lobby's play button, by the focus, and the count-down that it opens.
    ASSERT_TRUE(h.FocusOn(h.Find("ScreenRoot/Camera/UILobby/Panel/Button_Play")));
    h.StepSeconds(engine::KeyFocus::kSettle);
    Confirm();
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 10));
    EXPECT_FALSE(engine::KeyFocus::shown()) << "no window takes keys while the stage runs";
    EXPECT_FALSE(Hud()->TouchControlsShown()) << "the joystick and attack button make way for keys";
    EXPECT_EQ(h.Label("ScreenRoot/Camera/UITopBar/Panel/Button_Skill0/Label_Key"), pad() ? "LB" : "1");

    // Up, four coworkers of the front row, then the sit key at the desk beside the last one.
    Attack();
    h.Step();
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    for (float deskX : {11.0f, 14.0f, 17.0f}) {
        SCOPED_TRACE(deskX);
        ASSERT_TRUE(h.StrikeUntilStunned(h.FrontRowCoworker(deskX), true));
    }
    ASSERT_TRUE(h.StrikeUntilStunned(h.FrontRowCoworker(5.0f), false));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    ASSERT_TRUE(h.Player()->IsCanSit);
    Attack();  // the attack key swings, even beside a free desk
    h.Step();
    EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Attack);
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    Sit();
    h.Step();
    ASSERT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 95));
    EXPECT_EQ(h.Profile().StageID, 2);

    // On from the results by the focus: a fresh game scene with the next stage's lobby.
    const game::GameManager* played = h.Manager();
    ASSERT_TRUE(h.FocusOn(h.Find("ScreenRoot/Camera/UIClear/Panel/Button_Play")));
    h.StepSeconds(engine::KeyFocus::kSettle);
    Confirm();
    h.Step(2);
    ASSERT_NE(h.Manager(), played);
    EXPECT_EQ(h.Manager()->stage->Info.Index, 2);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_EQ(engine::Input::lastUsed(), pad() ? engine::InputKind::Pad : engine::InputKind::Keys);
    ExpectNoProblems(h);
}

INSTANTIATE_TEST_SUITE_P(ByDevice, ControlsScenarioTest, ::testing::Values(Device::Keys, Device::Pad),
                         [](const auto& info) { return info.param == Device::Keys ? "Keys" : "Pad"; });

}  // namespace
}  // namespace scenario
