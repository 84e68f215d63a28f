/*
 * Works out what a panel takes from its place in the hierarchy: its combined alpha and its clip
 * rectangle in root units. Both parentPanel and outside callers go through Find, which climbs from
 * an object to the nearest live, enabled panel.
 */
#include "engine/ui/UIPanel.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIRoot.h"

namespace engine {

float UIPanel::finalAlpha() const {
    float a = alpha;
    // Disabled panels are passed over by Find, so they do not dim what is below them.
    for (const UIPanel* p = parentPanel(); p; p = p->parentPanel()) a *= p->alpha;
    return a;
}

Rect UIPanel::uiClipRect() const {
    Vec2 s = UIRoot::UIScale(*transform());
    Vec2 c = UIRoot::UIPosition(*transform()) + Vec2{clipCenter.x * s.x, clipCenter.y * s.y};
    Vec2 size{clipSize.x * s.x, clipSize.y * s.y};
    // Moves from centre to corner: a 100 x 100 clip at scale 2 centred on (0, 0) gives {-100,
    // -100, 200, 200}.
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

UIPanel* UIPanel::parentPanel() const {
    Transform* parent = transform()->parent();
    // The search starts at the parent; starting at this object would find this panel again and
    // finalAlpha would loop forever.
    return parent ? Find(*parent->gameObject()) : nullptr;
}

UIPanel* UIPanel::Find(const GameObject& g) {
    for (const GameObject* o = &g; o;
         o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
        for (auto& c : o->components())
            if (auto* p = dynamic_cast<UIPanel*>(c.get()); p && p->enabled() && !p->destroyed()) return p;
    return nullptr;
}

DESKRAID_COMPONENT(UIPanel, Component, DESKRAID_FIELD(alpha), DESKRAID_FIELD(depth), DESKRAID_FIELD(clipping),
                   DESKRAID_FIELD(clipCenter), DESKRAID_FIELD(clipSize))

}  // namespace engine
