/*
 * Finds an object's screen pixel through the main UI camera and injects touch events there. The
 * tests and the taps use the same pixel for an object, so a hit test speaks for the tap that
 * follows it. All gestures share one finger, so a tap made between Down and Up would lift the
 * dragging finger too.
 */
#include "game/autoplay/ScreenInput.h"

#include "engine/scene/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace game {

std::optional<engine::Vec2> ScreenInput::ScreenPointOf(const engine::GameObject* g) {
    if (!g) return std::nullopt;
    engine::UICamera* cam = engine::UICamera::mainCamera();
    if (!cam) return std::nullopt;
    const auto* w = g->GetComponent<engine::UIWidget>();
    return cam->WorldToScreenPoint(w ? w->worldCenter() : g->transform()->position());
}

bool ScreenInput::IsHittable(engine::GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    const std::optional<engine::Vec2> at = ScreenPointOf(g);
    if (!at) return false;
    // Climbs from what was hit to its ancestors, so a hit on a button's child counts as the
    // button, while a hit on its parent or on a covering window runs out at the root and gives
    // false.
    for (engine::GameObject* hit = engine::UICamera::Raycast(*at); hit;) {
        if (hit == g) return true;
        engine::Transform* p = hit->transform()->parent();
        hit = p ? p->gameObject() : nullptr;
    }
    return false;
}

void ScreenInput::Tap(engine::Vec2 pixel) {
    engine::Input::InjectTouchDown(kFinger, pixel);
    engine::Input::InjectTouchUp(kFinger, pixel);
}

bool ScreenInput::Tap(engine::GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    const std::optional<engine::Vec2> at = ScreenPointOf(g);
    if (!at) return false;
    Tap(*at);
    // True means the touch was queued, not that the object received it; IsHittable answers whether
    // something lies over it.
    return true;
}

void ScreenInput::Down(engine::Vec2 pixel) {
    engine::Input::InjectTouchDown(kFinger, pixel);
}
void ScreenInput::Move(engine::Vec2 pixel) {
    engine::Input::InjectTouchMove(kFinger, pixel);
}
void ScreenInput::Up(engine::Vec2 pixel) {
    engine::Input::InjectTouchUp(kFinger, pixel);
}

}  // namespace game
