#pragma once
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {
class Entity;
class Widget;
}  // namespace engine

namespace game {

// The on-screen joystick on the HUD's background widget "JoyStickBG_Sprite". It is deliberately coarse:
// any offset of the finger from the centre is a full step in the dominant direction, so the output is
// (0, 0) or one unit step along x or y, and equal magnitudes go to x. Only the touch that pressed the
// background owns it; other fingers lifting leave it alone. On desktops W/A/S/D drive the same output
// (opposite keys cancel), and the raw arrow-key axes stand in whenever the joystick reports zero.
//
// Positions are screen pixels; the throw `radius` is 27.5 % of the background's height on screen. The
// knob follows the clamped finger on a plane facing the UI camera.
class UIJoystick : public engine::Component, public engine::PointerTarget {
public:
    static constexpr int NoTouch = -10;
    static constexpr float RadiusOfHeight = 0.275f;

    // A plane facing the UI camera; the knob moves on it.
    struct Plane {
        engine::Vec3 normal{0, 0, -1};
        engine::Vec3 point;
    };

    engine::Ref<engine::Entity> joystickSprite;  // the knob
    engine::Vec2 position;
    bool isNormalize = true;  // clamp the finger to a circle (true) or a square (false)
    bool isKeyboardEmulation = true;
    bool lastKeyboardInput = false;
    int touchId = NoTouch;
    bool isPressed = false;
    bool isInitialized = false;
    engine::Ref<engine::Widget> widget;
    Plane plane;
    engine::Vec2 innerPosition;
    engine::Vec2 centerPosition;
    float radius = 0;

    float GetHorizontal() const;
    float GetVertical() const;

    void OnActivate() override;
    void Update() override;
    void OnPress(bool pressed) override;

    void Initialize();
    void ApplyMovement();
    void ClearPosition();
    void EmulateKeyboard();

private:
    void InitializeAt(const engine::Vec3& planePoint);
    void MoveKnob();
};

}  // namespace game
