/*
 * Finds the layer that governs an entity and combines the layers above it. Find climbs from the
 * entity itself, and parentLayer starts the same search one transform higher, so a layer does not
 * find itself.
 */
#include "engine/ui/WidgetLayer.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/UiRole.h"

namespace engine {

float WidgetLayer::finalAlpha() const {
    float a = alpha;
    // Multiplies by each layer's own alpha, because finalAlpha here would count the higher layers
    // twice.
    for (const WidgetLayer* p = parentLayer(); p; p = p->parentLayer()) a *= p->alpha;
    return a;
}

Rect WidgetLayer::uiClipRect() const {
    Vec2 s = ScreenRoot::UIScale(*transform());
    // With scale 2 at the origin, clipCenter (10, 0) and clipSize 100 x 100 give {-80, -100, 200,
    // 200}.
    Vec2 c = ScreenRoot::UIPosition(*transform()) + Vec2{clipCenter.x * s.x, clipCenter.y * s.y};
    Vec2 size{clipSize.x * s.x, clipSize.y * s.y};
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

WidgetLayer* WidgetLayer::parentLayer() const {
    Transform* parent = transform()->parent();
    return parent ? Find(*parent->entity()) : nullptr;
}

WidgetLayer* WidgetLayer::Find(const Entity& g) {
    for (const Entity* o = &g; o; o = o->transform()->parent() ? o->transform()->parent()->entity() : nullptr)
        for (auto& c : o->components())
            if (auto* p = AsLayer(*c); p && p->enabled() && !p->destroyed()) return p;
    return nullptr;
}

DESKRAID_COMPONENT(WidgetLayer, Component, DESKRAID_FIELD(alpha), DESKRAID_FIELD(depth),
                   DESKRAID_FIELD(stack), DESKRAID_FIELD(clipping), DESKRAID_FIELD(clipCenter),
                   DESKRAID_FIELD(clipSize))

}  // namespace engine
