// The on-screen joystick works with the mouse as a touch: pressing on it and dragging walks the player
// the way the knob is pulled, the knob follows, and letting go stops him and brings the knob back.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UITestDriver.h"
#include "game/autoplay/ScreenInput.h"
#include "game/profile/UserInfo.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIJoystick.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kJoystick = "ScreenRoot/Camera/UITopBar/Panel/JoyStickBG_Sprite";
constexpr const char* kKnob = "ScreenRoot/Camera/UITopBar/Panel/JoyStickBG_Sprite/Knob";

TEST(JoystickMouseTest, DraggingTheMouseOnTheJoystickWalksThePlayer) {
    struct Case {
        const char* name;
        Vec2 pull;  // screen pixels from the joystick's centre, y up
        Vec2 output;
    };
    for (const Case& c : {Case{"right", {60, 10}, {1, 0}}, Case{"left", {-70, 0}, {-1, 0}},
                          Case{"up", {5, 50}, {0, 1}}, Case{"down", {-20, -80}, {0, -1}}}) {
        SCOPED_TRACE(c.name);
        ScenarioHarness h;
        h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
        ASSERT_TRUE(h.StartCountDown());
        h.PressAttack();  // stand up
        ASSERT_TRUE(h.WaitUntilPlayerFree());
        engine::Entity* pad = engine::UITestDriver::Find(kJoystick);
        engine::Entity* knob = engine::UITestDriver::Find(kKnob);
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(knob, nullptr);
        auto* joystick = pad->GetComponent<game::UIJoystick>();
        ASSERT_NE(joystick, nullptr);
        const Vec2 centre = *game::ScreenInput::ScreenPointOf(pad);
        const Vec3 knobAtRest = knob->transform()->position();
        const Vec3 start = h.Player()->transform()->position();

        // The mouse is touch 0: press on the pad and drag out in a few moves, as a hand does.
        Input::InjectMouseMove(centre);
        Input::InjectMouseButton(0, true);
        h.Step();
        for (int i = 1; i <= 4; ++i) {
            Input::InjectMouseMove(centre + c.pull * (static_cast<float>(i) / 4));
            h.Step();
        }
        h.StepSeconds(0.5f);
        EXPECT_EQ(joystick->position, c.output);
        const Vec3 moved = h.Player()->transform()->position() - start;
        EXPECT_GT(c.output.x * moved.x + c.output.y * moved.y, 0.3f) << "the player did not walk that way";
        const Vec3 knobOff = knob->transform()->position() - knobAtRest;
        EXPECT_GT(c.output.x * knobOff.x + c.output.y * knobOff.y, 0) << "the knob did not follow";

        Input::InjectMouseButton(0, false);
        h.Step(2);
        EXPECT_EQ(joystick->position, Vec2(0, 0));
        EXPECT_LT(Vec3::Distance(knob->transform()->position(), knobAtRest), 0.01f);
        const Vec3 stopped = h.Player()->transform()->position();
        h.StepSeconds(0.3f);
        EXPECT_LT(Vec3::Distance(h.Player()->transform()->position(), stopped), 0.05f);
        ExpectNoProblems(h);
    }
}

}  // namespace
}  // namespace scenario
