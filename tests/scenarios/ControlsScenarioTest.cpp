// Stage 1 played with the keyboard alone and with a gamepad's events alone: the lobby's play button
// reached by the window focus, the stage walked, struck and sat out, the result window moved on from,
// and never a touch.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/ui/KeyFocus.h"
#include "game/audio/VolumeSettings.h"
#include "game/foundation/Format.h"
#include "game/foundation/Util.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/Controls.h"
#include "game/ui/Skill.h"
#include "game/ui/UILobby.h"
#include "game/ui/UISetControls.h"
#include "game/ui/UISkillInventory.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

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
    EXPECT_EQ(h.Label("ScreenRoot/Camera/UITopBar/Panel/PlayerMarker/Label_You"), "You");
    for (float deskX : {11.0f, 14.0f, 17.0f}) {
        SCOPED_TRACE(deskX);
        const int64_t before = h.Player()->salary;
        ASSERT_TRUE(h.StrikeUntilStunned(h.FrontRowCoworker(deskX), true));
        h.Step(2);
        // The payout rises from the player as "+amount", in the money the counters show.
        EXPECT_EQ(h.Label("ScreenRoot/Camera/UITopBar/Panel/SalaryPopup/Label_Amount"),
                  "+" + game::Util::GetGameMoneyString(h.Player()->salary - before));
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

// The lobby's skills, equipped without a finger: a press picks a skill up, the focus goes to a slot
// (slots take it only while something is held) and a second press drops it there, as a drag would. A
// skill pressed again goes back, equipping nothing.
TEST_P(ControlsScenarioTest, ALobbySkillIsEquippedByTwoPresses) {
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 3;
        info.SlotList = {1, 0, 0};
    });
    h.PlayBy(GetParam());
    auto* lobby = dynamic_cast<game::UILobby*>(h.Window(eUIWindowType::UILobby));
    ASSERT_NE(lobby, nullptr);
    auto entry = [&](int index) -> engine::Entity* {
        for (const auto& s : lobby->skillInventory->skills)
            if (s && s->index == index) return s->entity();
        return nullptr;
    };
    engine::Entity* slot2 = engine::Entity::Find("SkillSlot_Sprite 2");
    ASSERT_NE(slot2, nullptr);
    h.StepSeconds(engine::KeyFocus::kSettle);
    EXPECT_FALSE(h.FocusOn(slot2, 12)) << "an empty-handed focus passes the slots by";

    ASSERT_TRUE(h.FocusOn(entry(2)));
    Confirm();
    h.Step();
    EXPECT_EQ(engine::KeyFocus::held(), entry(2));
    Confirm();  // on itself: back, nothing equipped
    h.Step();
    EXPECT_EQ(engine::KeyFocus::held(), nullptr);
    EXPECT_EQ(h.Profile().SlotList[1], 0);

    ASSERT_TRUE(h.FocusOn(entry(3)));
    Confirm();
    h.Step();
    ASSERT_EQ(engine::KeyFocus::held(), entry(3));
    ASSERT_TRUE(h.FocusOn(slot2));
    Confirm();
    h.Step();
    EXPECT_EQ(engine::KeyFocus::held(), nullptr);
    EXPECT_EQ(h.Profile().SlotList[1], 3);
    EXPECT_EQ(h.SoundCount("SkillSocket"), 1);
    ExpectNoProblems(h);
}

INSTANTIATE_TEST_SUITE_P(ByDevice, ControlsScenarioTest, ::testing::Values(Device::Keys, Device::Pad),
                         [](const auto& info) { return info.param == Device::Keys ? "Keys" : "Pad"; });

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// The settings window's keys, volumes and fullscreen switch, worked by the keyboard: a key row takes the
// next key (the control that had it gets the old one), the back key stops it waiting without closing the
// window, volumes step by 10 into the preferences the way --volume stores them, and a rebound key walks.
TEST(ControlsSettingsTest, KeysAreReboundAndVolumesSteppedFromTheSettings) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    h.PlayBy(Device::Keys);
    game::UIWindowManager::Get()->ShowWindow(eUIWindowType::UISet);
    h.Step();
    auto* controls = h.Window(eUIWindowType::UISet)->entity()->GetComponentInChildren<game::UISetControls>();
    ASSERT_TRUE(controls);
    const std::string rows = "ScreenRoot/Camera/UISet/Panel/Controls/";
    auto press = [&](const std::string& name) {
        ASSERT_TRUE(h.FocusOn(h.Find(rows + name))) << name;
        h.StepSeconds(engine::KeyFocus::kSettle);
        h.Tap(KeyCode::Return);
        h.Step();
    };

    press("Button_Key0");  // walk up
    EXPECT_EQ(controls->capturing(), 0);
    h.Tap(KeyCode::UpArrow);  // fixed to walking up already: not taken, and the focus stands still
    h.Step();
    EXPECT_EQ(controls->capturing(), 0);
    EXPECT_EQ(engine::KeyFocus::focused(), h.Find(rows + "Button_Key0"));
    h.Tap(KeyCode::I);
    h.Step();
    EXPECT_EQ(controls->capturing(), -1);
    EXPECT_EQ(game::Controls::KeyOf(game::Control::Up), KeyCode::I);
    EXPECT_NE(h.Label(rows + "Button_Key0/Label").find("I"), std::string::npos);

    press("Button_Key1");  // walk down takes I: walking up gets S
    h.Tap(KeyCode::I);
    h.Step();
    EXPECT_EQ(game::Controls::KeyOf(game::Control::Down), KeyCode::I);
    EXPECT_EQ(game::Controls::KeyOf(game::Control::Up), KeyCode::S);
    EXPECT_EQ(engine::Preferences::GetString(game::Controls::kPrefsKey).substr(0, 15), "Up=S,Down=I,Lef");

    press("Button_Key5");  // sit: the back key stops the waiting and leaves the window up
    h.Tap(KeyCode::Escape);
    h.Step(2);
    EXPECT_EQ(controls->capturing(), -1);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UISet));
    EXPECT_EQ(game::Controls::KeyOf(game::Control::Sit), KeyCode::E);

    press("Button_MusicDown");
    press("Button_MusicDown");
    press("Button_EffectsDown");
    EXPECT_EQ(engine::Preferences::GetString(game::VolumeSettings::kMusicKey), "80");
    EXPECT_EQ(game::VolumeSettings::Effects(), 90);
    EXPECT_EQ(h.Label(rows + "Label_Music"), "Music volume  80");

    // Out of the settings and into the stage: the new walking-up key walks up.
    h.Tap(KeyCode::Escape);
    h.Step(2);
    ASSERT_FALSE(h.IsShown(eUIWindowType::UISet));
    ASSERT_TRUE(h.StartCountDown());
    h.Tap(KeyCode::Space);
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    const float y = h.Player()->transform()->position().y;
    h.HoldKey(KeyCode::S);
    h.StepSeconds(0.5f);
    h.ReleaseKey(KeyCode::S);
    EXPECT_GT(h.Player()->transform()->position().y, y + 0.3f);

    // Defaults put every key back.
    game::Controls::ResetToDefaults();
    EXPECT_EQ(game::Controls::KeyOf(game::Control::Up), KeyCode::W);
    ExpectNoProblems(h);
}

// Stored bindings that cannot be played are reported once with their value and the defaults play; a
// key the game keeps for itself cannot be given to a control.
TEST(ControlsSettingsTest, BadStoredBindingsFallBackToTheDefaults) {
    struct Case {
        const char* stored;
        const char* says;
    };
    const Case cases[] = {{"Up=Q,Down=Q", "both"},     {"Jump=Q", "no control"}, {"Up=Escape", "not a key"},
                          {"Up=UpArrow", "not a key"}, {"Up", "control=key"},    {"Sit=PadX", "not a key"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string why;
        EXPECT_FALSE(game::Controls::Parse(c.stored, &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    auto good = game::Controls::Parse("Sit=Q,Skill3=Slash", nullptr);
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)[static_cast<size_t>(game::Control::Sit)], KeyCode::Q);
    EXPECT_EQ((*good)[static_cast<size_t>(game::Control::Attack)], KeyCode::Space);

    engine::LogCapture log;
    engine::Preferences::SetString(game::Controls::kPrefsKey, "Up=Q,Down=Q");
    game::Controls::Load();
    EXPECT_EQ(game::Controls::KeyOf(game::Control::Up), KeyCode::W);
    game::Controls::Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_FALSE(game::Controls::Rebind(game::Control::Attack, KeyCode::Return));
    EXPECT_FALSE(game::Controls::Rebind(game::Control::Attack, KeyCode::F11));
    engine::Preferences::DeleteKey(game::Controls::kPrefsKey);
    game::Controls::Load();
}

}  // namespace
}  // namespace scenario
