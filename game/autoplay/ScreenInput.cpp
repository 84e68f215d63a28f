/*
 * Turns entities into screen pixels and injects touches there under one shared finger id, so the
 * hit test and the tap on an entity aim at the same point. It keeps no state between calls: a drag
 * is the caller's Down, Moves and Up, in that order.
 */
#include "game/autoplay/ScreenInput.h"

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Widget.h"

namespace game {

std::optional<engine::Vec2> ScreenInput::ScreenPointOf(const engine::Entity* g) {
    if (!g) return std::nullopt;
    engine::PointerRouter* cam = engine::PointerRouter::Main();
    if (!cam) return std::nullopt;
    const auto* w = g->GetComponent<engine::Widget>();
    return cam->WorldToScreen(w ? w->worldCenter() : g->transform()->position());
}

bool ScreenInput::IsHittable(engine::Entity* g) {
    if (!g || !g->IsActiveInTree()) return false;
    const std::optional<engine::Vec2> at = ScreenPointOf(g);
    if (!at) return false;
    // The ray may hit a descendant of g, such as a label on a button, so the walk climbs the
    // parents; a hit outside g's subtree runs out of parents and gives false.
    for (engine::Entity* hit = engine::PointerRouter::Raycast(*at); hit;) {
        if (hit == g) return true;
        engine::Transform* p = hit->transform()->parent();
        hit = p ? p->entity() : nullptr;
    }
    return false;
}

void ScreenInput::Tap(engine::Vec2 pixel) {
    engine::Input::InjectTouchDown(kFinger, pixel);
    engine::Input::InjectTouchUp(kFinger, pixel);
}

bool ScreenInput::Tap(engine::Entity* g) {
    // Does not check what lies over g; PressAttack asks IsHittable first.
    if (!g || !g->IsActiveInTree()) return false;
    const std::optional<engine::Vec2> at = ScreenPointOf(g);
    if (!at) return false;
    Tap(*at);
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
