/*
 * Turns a touch on the background, or held walking keys, into a step along one axis. Both kinds of
 * input set innerPosition and call ApplyMovement, which clamps it around centerPosition, works out
 * position and moves the knob. The centre, radius and plane must be known before that, so the
 * first press or key measures them and later input reuses them. Update handles the keys first and
 * the held touch second, so the touch has the last word.
 */
#include "game/ui/UIJoystick.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "game/ui/Controls.h"

namespace game {

DESKRAID_COMPONENT(UIJoystick, engine::Component, DESKRAID_FIELD(joystickSprite), DESKRAID_FIELD(isNormalize))

namespace {

// Any positive part is a whole step, any negative one too; exactly 0 stays 0.
float Step(float value) {
    return value >= 0 ? std::ceil(value) : std::floor(value);
}

engine::PointerRouter* CurrentCamera() {
    if (engine::PointerRouter* cam = engine::PointerRouter::current.Get()) return cam;
    return engine::PointerRouter::Main();
}

}  // namespace

// The choice is made per axis: with the stick at (0, 1) the vertical value comes from the stick,
// while the horizontal one still comes from the raw input axis.
float UIJoystick::GetHorizontal() const {
    return position.x != 0 ? position.x : engine::Input::Axis("Horizontal");
}

float UIJoystick::GetVertical() const {
    return position.y != 0 ? position.y : engine::Input::Axis("Vertical");
}

void UIJoystick::OnActivate() {
    widget = GetComponent<engine::Widget>();
    // The background is the joystick's touch area: without it a press (a finger, or the mouse as
    // touch 0) falls through to the floor and the joystick never hears of it.
    if (engine::Widget* w = widget.Get()) w->raycastTarget = true;
    // A layout that names no knob has it as the background's child.
    if (!joystickSprite) {
        if (engine::Transform* child = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr)
            joystickSprite = child->entity();
    }
    if (engine::Device::kind() == engine::DeviceKind::Handheld) isKeyboardEmulation = false;
}

void UIJoystick::Update() {
    if (isKeyboardEmulation) EmulateKeyboard();
    if (isPressed) {
        if (const engine::PointerRouter::TouchState* touch = engine::PointerRouter::FindTouch(touchId))
            innerPosition = touch->position;
        ApplyMovement();
    }
}

void UIJoystick::OnPress(bool pressed) {
    if (pressed) {
        if (!isInitialized) Initialize();
        touchId = engine::PointerRouter::currentPointerId;
        if (const engine::PointerRouter::TouchState* touch = engine::PointerRouter::currentPointer)
            innerPosition = touch->position;
        else if (const engine::PointerRouter::TouchState* found = engine::PointerRouter::FindTouch(touchId))
            innerPosition = found->position;
        ApplyMovement();
        isPressed = true;
        return;
    }
    // Another finger's release must not centre the stick. touchId is stored at the latest press,
    // so a new press takes ownership from an earlier one.
    if (engine::PointerRouter::currentPointerId != touchId) return;
    touchId = NoTouch;
    ClearPosition();
    isPressed = false;
}

void UIJoystick::Initialize() {
    InitializeAt(engine::PointerRouter::lastWorldPosition);
}

void UIJoystick::InitializeAt(const engine::Vec3& planePoint) {
    if (engine::PointerRouter* cam = engine::PointerRouter::Main())
        centerPosition = cam->WorldToScreen(transform()->position());
    if (!widget) widget = GetComponent<engine::Widget>();
    const engine::Widget* w = widget.Get();
    engine::ScreenRoot* root = w ? w->root() : nullptr;
    if (!root) root = engine::ScreenRoot::instance();
    const float manualHeight = root && root->manualHeight > 0 ? static_cast<float>(root->manualHeight)
                                                              : engine::ScreenRoot::kDesignHeight;
    const float height = w ? static_cast<float>(w->height) : 0.0f;
    // The widget's height is in layout units and is scaled to pixels here: a height of 200 on a
    // 1440 pixel screen with manualHeight 720 gives 200 * 0.275 * 1440 / 720 = 110. Without a
    // widget the radius is 0, and ApplyMovement then skips the clamp.
    radius = height * RadiusOfHeight * static_cast<float>(engine::Screen::height()) / manualHeight;

    const engine::PointerRouter* cam = CurrentCamera();
    plane.normal = cam ? cam->transform()->rotation() * engine::Vec3::back() : engine::Vec3::back();
    plane.point = planePoint;
    isInitialized = true;
}

// With radius 50 and an offset of (60, 80), the circle clamp gives (30, 40), so position is (0.6,
// 0.8) and becomes (0, 1). The square clamp gives (50, 50), a tie at (1, 1), which becomes (1, 0).
void UIJoystick::ApplyMovement() {
    engine::Vec2 delta = innerPosition - centerPosition;
    if (radius > 0) {
        if (isNormalize) {
            if (delta.magnitude() > radius) delta = delta.normalized() * radius;
        } else {
            delta.x = std::fmin(std::fmax(delta.x, -radius), radius);
            delta.y = std::fmin(std::fmax(delta.y, -radius), radius);
        }
        position = delta / radius;
    } else {
        // A background of no height has no throw; the direction alone still counts.
        position = delta;
    }

    if (std::fabs(position.x) >= std::fabs(position.y)) {
        position.x = Step(position.x);
        position.y = 0;
    } else {
        position.y = Step(position.y);
        position.x = 0;
    }

    // Writes back the clamped offset, not the step, so the knob follows the finger's real
    // direction while the output stays on one axis.
    innerPosition = centerPosition + delta;
    MoveKnob();
}

void UIJoystick::MoveKnob() {
    engine::Entity* knob = joystickSprite.Get();
    const engine::PointerRouter* cam = CurrentCamera();
    if (!knob || !cam) return;
    engine::Vec3 hit;
    if (engine::PointerRouter::IntersectPlane(cam->ScreenRay(innerPosition), plane.point, plane.normal, hit))
        knob->transform()->SetPosition(hit);
}

void UIJoystick::ClearPosition() {
    position = {0, 0};
    innerPosition = centerPosition;
    ApplyMovement();
}

void UIJoystick::EmulateKeyboard() {
    // The walking keys as the player bound them (W/A/S/D unless changed), the arrows and the pad.
    const bool w = Controls::Held(Control::Up);
    const bool s = Controls::Held(Control::Down);
    const bool d = Controls::Held(Control::Right);
    const bool a = Controls::Held(Control::Left);
    if (!w && !s && !d && !a) {
        // Centre the stick once, when the last key goes up; later idle frames must not wipe out
        // what a touch has set.
        if (lastKeyboardInput) ClearPosition();
        lastKeyboardInput = false;
        return;
    }
    // Keys can come before any touch; measure the joystick then, on its own plane.
    if (!isInitialized) InitializeAt(transform()->position());
    engine::Vec2 sum;
    if (w) sum += {0, 1};
    if (s) sum += {0, -1};
    if (d) sum += {1, 0};
    if (a) sum += {-1, 0};
    // Puts a pretend finger at the edge of the throw: Up alone with radius 50 lands 50 pixels from
    // the centre and gives (0, 1). Opposite keys add up to zero and centre the stick.
    innerPosition = centerPosition + sum * (radius > 0 ? radius : 1.0f);
    ApplyMovement();
    lastKeyboardInput = true;
}

}  // namespace game
