/*
 * Works out how a widget looks and where it lies, for drawing and for pointer hits. Alpha and
 * clipping come from the chain of layers that starts at layer(), position and scale from
 * ScreenRoot and the transform. Each call looks the layer or root up again by climbing the
 * hierarchy, so reparenting needs no update here, but repeated calls repeat the climb.
 */
#include "engine/ui/Widget.h"

#include <optional>
#include <string_view>

#include "engine/resources/Reflect.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

float Widget::finalAlpha() const {
    float a = color.a;
    // The layer's finalAlpha already holds the layers above it: 0.5 under a layer of 0.8 inside
    // one of 0.5 gives 0.2.
    if (const WidgetLayer* p = layer()) a *= p->finalAlpha();
    return a;
}

Color Widget::finalColor() const {
    Color c = color;
    c.a = finalAlpha();
    return c;
}

bool Widget::isVisible() const {
    // Looks at state and alpha only; whether a point is clipped away is for IsInsideClip to
    // answer.
    return IsRunning() && !destroyed() && finalAlpha() > 0;
}

Vec2 Widget::PivotOffset(UIPivot pivot) {
    switch (pivot) {
        case UIPivot::TopLeft:
            return {0, 1};
        case UIPivot::Top:
            return {0.5f, 1};
        case UIPivot::TopRight:
            return {1, 1};
        case UIPivot::Left:
            return {0, 0.5f};
        case UIPivot::Center:
            return {0.5f, 0.5f};
        case UIPivot::Right:
            return {1, 0.5f};
        case UIPivot::BottomLeft:
            return {0, 0};
        case UIPivot::Bottom:
            return {0.5f, 0};
        case UIPivot::BottomRight:
            return {1, 0};
    }
    return {0.5f, 0.5f};
}

Rect Widget::localRect() const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vec2 o = PivotOffset(pivot);
    // The origin is the pivot, so TopLeft on a 100 x 100 widget gives {0, -100, 100, 100}: the
    // rectangle hangs below it.
    return {-o.x * w, -o.y * h, w, h};
}

// The offset uses the scaled size, which keeps the pivot at the transform's position. A 100 x 40
// widget at (50, 20) with scale 2 and a Center pivot gives {-50, -20, 200, 80}.
Rect Widget::uiRect() const {
    Vec2 p = ScreenRoot::UIPosition(*transform());
    Vec2 s = ScreenRoot::UIScale(*transform());
    float w = static_cast<float>(width) * s.x, h = static_cast<float>(height) * s.y;
    Vec2 o = PivotOffset(pivot);
    return {p.x - o.x * w, p.y - o.y * h, w, h};
}

std::array<Vec3, 4> Widget::worldCorners() const {
    const Rect r = localRect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

Vec3 Widget::worldCenter() const {
    const Rect r = localRect();
    return transform()->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
}

bool Widget::IsInsideClip(Vec2 ui) const {
    // One clipping layer that misses the point is enough to reject it, however far up it is.
    for (const WidgetLayer* p = layer(); p; p = p->parentLayer())
        if (p->clipping && !p->uiClipRect().Contains(ui)) return false;
    return true;
}

bool Widget::ScreenPointToLocal(Vec2 pixel, Vec2& local) const {
    Vec3 world;
    if (PointerRouter* cam = PointerRouter::Main()) {
        world = cam->ScreenToWorld(pixel);
    } else if (const ScreenRoot* r = root()) {
        world = r->UIToWorld(r->ScreenToUI(pixel));
    } else {
        return false;
    }
    // The inverse transform also undoes the widget's scale, so the result can be compared with
    // localRect. Its z is dropped.
    const Vec3 p = transform()->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

WidgetLayer* Widget::layer() const {
    return WidgetLayer::Find(*entity());
}

ScreenRoot* Widget::root() const {
    return entity()->GetComponentInParent<ScreenRoot>();
}

template <>
struct EnumNames<UIPivot> {
    // Matching is exact, including case, and an unknown name gives nullopt. "Center" is at index
    // 4, as in UIPivot, so a new pivot must take the same place in both lists.
    static std::optional<UIPivot> FromName(std::string_view s) {
        constexpr std::string_view names[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                              "Right",   "BottomLeft", "Bottom",   "BottomRight"};
        for (size_t i = 0; i < std::size(names); ++i)
            if (s == names[i]) return static_cast<UIPivot>(i);
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(Widget, Component, DESKRAID_FIELD(width), DESKRAID_FIELD(height), DESKRAID_FIELD(pivot),
                   DESKRAID_FIELD(depth), DESKRAID_FIELD(color), DESKRAID_FIELD(raycastTarget))

}  // namespace engine
