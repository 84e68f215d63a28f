/*
 * Drives UIJoystick with injected touches and keys and checks both its output step and where the
 * knob appears on screen. Build makes a small UI with a camera and runs one frame; the helpers
 * then inject input and run frames, so that it is handled before the checks. Device kind and
 * screen size are set before Build where a test needs them, and TearDown puts both back because
 * they are global.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "game/GameComponents.h"
#include "game/ui/UIJoystick.h"

namespace game {
namespace {

using engine::Entity;
using engine::Input;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

// Compares screen pixels with a small tolerance, because the knob's place has gone through the
// camera projection in floating point.
bool Near(Vec2 a, Vec2 b, float eps = 0.05f) {
    return Vec2::Distance(a, b) < eps;
}

// A UI root on a 1280 x 720 screen with its camera and a joystick background 200 units high, whose
// centre is at screen pixel (240, 160); its throw is 27.5 % of 200 = 55 pixels.
class JoystickTest : public ::testing::Test {
protected:
    static constexpr Vec2 kCenter{240, 160};
    static constexpr float kRadius = 55;

    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        engine::RegisterEngineComponents();
        RegisterGameComponents();
    }
    void TearDown() override {
        engine::FrameLoop::ResetWorld();
        engine::Device::Reset();
        engine::Screen::Reset();
    }

    UIJoystick* Build() {
        Entity* root = Entity::Create("ScreenRoot");
        root->AddComponent<engine::ScreenRoot>();
        cam = Entity::Create("Camera", root->transform())->AddComponent<engine::PointerRouter>();
        Entity* bg = Entity::Create("JoyStickBG_Sprite", root->transform());
        // Counted from the screen centre (640, 360), with one unit per pixel at this height: 640 -
        // 400 = 240 and 360 - 200 = 160, the value of kCenter.
        bg->transform()->SetLocalPosition({-400, -200, 0});
        auto* widget = bg->AddComponent<engine::Widget>();
        widget->width = widget->height = 200;
        widget->raycastTarget = true;
        knob = Entity::Create("Knob", bg->transform());
        knob->AddComponent<engine::Widget>()->width = 80;
        UIJoystick* stick = bg->AddComponent<UIJoystick>();
        stick->joystickSprite = knob;
        loop.Frame(kFrame);
        return stick;
    }
    Vec2 KnobOnScreen() const { return cam->WorldToScreen(knob->transform()->position()); }
    void Touch(int finger, Vec2 at) {
        Input::InjectTouchDown(finger, at);
        loop.Frame(kFrame);
    }
    void Move(int finger, Vec2 at) {
        Input::InjectTouchMove(finger, at);
        loop.Frame(kFrame);
    }
    void Lift(int finger, Vec2 at) {
        Input::InjectTouchUp(finger, at);
        loop.RunFrames(2);
    }
    // Presses and releases land in the same frame, and a key stays down across calls until it is
    // named in up.
    void Keys(std::initializer_list<KeyCode> down, std::initializer_list<KeyCode> up = {}) {
        for (KeyCode k : down) Input::InjectKeyDown(k);
        for (KeyCode k : up) Input::InjectKeyUp(k);
        loop.Frame(kFrame);
    }

    engine::FrameLoop loop;
    engine::PointerRouter* cam = nullptr;
    Entity* knob = nullptr;
};

TEST_F(JoystickTest, AnyOffsetIsAFullStepAlongTheLargerComponentAndLiftingCentresIt) {
    struct Case {
        Vec2 offset;
        Vec2 output;
    };
    // There is no dead zone: one pixel already gives a full step. For (3, -30) the y part is
    // larger, so the output is (0, -1); on a tie such as (-20, 20) x wins and gives (-1, 0). A
    // touch on the exact centre counts as pressed but gives no step.
    const Case cases[] = {{{1, 0}, {1, 0}},      {{-1, 0}, {-1, 0}}, {{0, 1}, {0, 1}},
                          {{3, -30}, {0, -1}},   {{20, 20}, {1, 0}}, {{-20, 20}, {-1, 0}},
                          {{-20, -20}, {-1, 0}}, {{0, 0}, {0, 0}}};
    UIJoystick* stick = Build();
    for (const Case& c : cases) {
        // Packs the offset into one number for the failure message; (3, -30) shows as 270.
        SCOPED_TRACE(c.offset.x * 100 + c.offset.y);
        Touch(1, kCenter + c.offset);
        ASSERT_TRUE(stick->isPressed);
        EXPECT_EQ(stick->position, c.output);
        EXPECT_EQ(stick->GetHorizontal(), c.output.x);
        EXPECT_EQ(stick->GetVertical(), c.output.y);
        EXPECT_TRUE(Near(KnobOnScreen(), kCenter + c.offset));
        Lift(1, kCenter + c.offset);
        EXPECT_FALSE(stick->isPressed);
        EXPECT_EQ(stick->touchId, UIJoystick::NoTouch);
        EXPECT_EQ(stick->position, Vec2(0, 0));
        EXPECT_TRUE(Near(KnobOnScreen(), kCenter));
    }
    EXPECT_NEAR(stick->radius, kRadius, 1e-3f);
    EXPECT_TRUE(Near(stick->centerPosition, kCenter));
}

TEST_F(JoystickTest, AFingerBeyondTheThrowLeavesTheKnobOnTheRimOfCircleOrSquare) {
    for (bool circle : {true, false}) {
        SCOPED_TRACE(circle);
        UIJoystick* stick = Build();
        stick->isNormalize = circle;
        Touch(1, kCenter);
        Move(1, kCenter + Vec2{300, 0});
        EXPECT_EQ(stick->position, Vec2(1, 0));
        EXPECT_TRUE(Near(KnobOnScreen(), kCenter + Vec2{kRadius, 0}));
        Move(1, kCenter + Vec2{100, 100});
        EXPECT_EQ(stick->position, Vec2(1, 0));
        // (100, 100) is about 141 pixels out. The circle shortens the whole vector to 55, which
        // leaves 55 / 1.414 = 38.9 on each axis; the square limits each axis to 55 on its own.
        const float rim = circle ? kRadius / std::sqrt(2.0f) : kRadius;
        EXPECT_TRUE(Near(KnobOnScreen(), kCenter + Vec2{rim, rim}));
        Lift(1, kCenter + Vec2{100, 100});
        // The second pass calls Build again, so the first root, camera and stick have to go before
        // it.
        engine::FrameLoop::ResetWorld();
    }
}

TEST_F(JoystickTest, OnlyTheOwningTouchReleasesIt) {
    UIJoystick* stick = Build();
    Touch(1, kCenter + Vec2{0, 10});
    Touch(2, kCenter + Vec2{-10, 0});  // a second finger takes it over
    EXPECT_EQ(stick->touchId, 2);
    // Finger 1 no longer owns the stick, so its release must leave the step of finger 2 in place.
    Lift(1, kCenter + Vec2{0, 10});
    EXPECT_TRUE(stick->isPressed);
    EXPECT_EQ(stick->position, Vec2(-1, 0));
    Lift(2, kCenter + Vec2{-10, 0});
    EXPECT_FALSE(stick->isPressed);
    EXPECT_EQ(stick->position, Vec2(0, 0));
}

TEST_F(JoystickTest, KeysEmulateTheStickOppositesCancelAndReleaseCentresOnce) {
    UIJoystick* stick = Build();
    Keys({KeyCode::D});
    EXPECT_EQ(stick->position, Vec2(1, 0));
    EXPECT_TRUE(Near(KnobOnScreen(), kCenter + Vec2{kRadius, 0}));
    // D is still held from the call before, so this tests both keys together.
    Keys({KeyCode::W});
    EXPECT_EQ(stick->position, Vec2(1, 0)) << "W with D is a diagonal, which goes to x";
    Keys({KeyCode::S}, {KeyCode::D});
    EXPECT_EQ(stick->position, Vec2(0, 0)) << "W and S cancel";
    Keys({KeyCode::A}, {KeyCode::W, KeyCode::S});
    EXPECT_EQ(stick->position, Vec2(-1, 0));
    EXPECT_TRUE(stick->lastKeyboardInput);

    Keys({}, {KeyCode::A});
    EXPECT_EQ(stick->position, Vec2(0, 0));
    EXPECT_FALSE(stick->lastKeyboardInput);
    EXPECT_TRUE(Near(KnobOnScreen(), kCenter));
    // Moves the knob without the stick's doing: if it were centred on each idle frame, the two
    // frames below would undo this.
    knob->transform()->SetPosition(knob->transform()->position() + Vec3{0.1f, 0, 0});
    const Vec2 moved = KnobOnScreen();
    loop.RunFrames(2);
    EXPECT_TRUE(Near(KnobOnScreen(), moved)) << "the knob is centred once, not every frame";
}

TEST_F(JoystickTest, HandheldIgnoresLetterKeysButRawAxesStillStandIn) {
    // Set before Build, because keyboard emulation is expected to be off as soon as the first
    // frame has run.
    engine::Device::SetKind(engine::DeviceKind::Handheld);
    UIJoystick* stick = Build();
    EXPECT_FALSE(stick->isKeyboardEmulation);
    Keys({KeyCode::D, KeyCode::W});
    EXPECT_EQ(stick->GetHorizontal(), 0);
    EXPECT_EQ(stick->GetVertical(), 0);
    // The arrows arrive through the raw axes instead of the emulation, so they give -1 and 1 where
    // D and W gave nothing.
    Keys({KeyCode::LeftArrow, KeyCode::UpArrow}, {KeyCode::D, KeyCode::W});
    EXPECT_EQ(stick->GetHorizontal(), -1);
    EXPECT_EQ(stick->GetVertical(), 1);

    // The stick wins over the axes whenever it reports a step.
    Touch(1, kCenter + Vec2{5, 0});
    // The left arrow is still held and would give -1; the touch to the right overrides it.
    EXPECT_EQ(stick->GetHorizontal(), 1);
    EXPECT_EQ(stick->GetVertical(), 1) << "its y is zero, so the axis stands in";
    Keys({}, {KeyCode::LeftArrow, KeyCode::UpArrow});
}

TEST_F(JoystickTest, ThrowScalesWithTheScreenHeight) {
    // Twice the height of 720 used elsewhere, so the centre moves to (2 * 240, 2 * 160) = (480,
    // 320) and the throw grows to 110 pixels.
    engine::Screen::SetSize(2560, 1440);
    UIJoystick* stick = Build();
    Touch(1, {480, 320});
    EXPECT_NEAR(stick->radius, 2 * kRadius, 1e-3f);
    EXPECT_TRUE(Near(stick->centerPosition, {480, 320}));
    Lift(1, {480, 320});
}

}  // namespace
}  // namespace game
