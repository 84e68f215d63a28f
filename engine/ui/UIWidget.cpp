/*
 * Computes a widget's colour, rectangle and hit geometry from its own fields, its transform and
 * the panels above it. The geometry starts from PivotOffset: localRect applies it in the widget's
 * own space, and worldCorners and worldCenter carry that rectangle into world space, while uiRect
 * applies it to the scaled size in UI units. Nothing is cached, so changes to size, pivot or
 * transform show in the next call.
 */
#include "engine/ui/UIWidget.h"

#include <optional>
#include <string_view>

#include "engine/resources/Reflect.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace engine {

float UIWidget::finalAlpha() const {
    float a = color.a;
    // Without a panel the own alpha stands alone; with one, 0.5 under a panel whose final alpha is
    // 0.5 gives 0.25.
    if (const UIPanel* p = panel()) a *= p->finalAlpha();
    return a;
}

Color UIWidget::finalColor() const {
    Color c = color;
    c.a = finalAlpha();
    return c;
}

bool UIWidget::isVisible() const {
    // Clipping is not considered, so a widget scrolled out of its panel's clip rectangle still
    // counts as visible.
    return isActiveAndEnabled() && !destroyed() && finalAlpha() > 0;
}

Vec2 UIWidget::PivotOffset(UIPivot pivot) {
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
    // Reached only by a value outside the enumerators, which is treated as Center.
    return {0.5f, 0.5f};
}

Rect UIWidget::localRect() const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vec2 o = PivotOffset(pivot);
    // A 200 x 30 widget with a Center pivot gives {-100, -15, 200, 30}.
    return {-o.x * w, -o.y * h, w, h};
}

Rect UIWidget::uiRect() const {
    Vec2 p = UIRoot::UIPosition(*transform());
    Vec2 s = UIRoot::UIScale(*transform());
    float w = static_cast<float>(width) * s.x, h = static_cast<float>(height) * s.y;
    Vec2 o = PivotOffset(pivot);
    return {p.x - o.x * w, p.y - o.y * h, w, h};
}

std::array<Vec3, 4> UIWidget::worldCorners() const {
    const Rect r = localRect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

Vec3 UIWidget::worldCenter() const {
    const Rect r = localRect();
    return transform()->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
}

// Panels without clipping are passed over, so a widget with no clipping panel above it accepts any
// point.
bool UIWidget::IsInsideClip(Vec2 ui) const {
    for (const UIPanel* p = panel(); p; p = p->parentPanel())
        if (p->clipping && !p->uiClipRect().Contains(ui)) return false;
    return true;
}

bool UIWidget::ScreenPointToLocal(Vec2 pixel, Vec2& local) const {
    Vec3 world;
    // The main camera is preferred and the root's own conversion is the fallback. With neither,
    // `local` is left untouched.
    if (UICamera* cam = UICamera::mainCamera()) {
        world = cam->ScreenToWorldPoint(pixel);
    } else if (const UIRoot* r = root()) {
        world = r->UIToWorld(r->ScreenToUI(pixel));
    } else {
        return false;
    }
    const Vec3 p = transform()->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

UIPanel* UIWidget::panel() const {
    return UIPanel::Find(*gameObject());
}

UIRoot* UIWidget::root() const {
    return gameObject()->GetComponentInParent<UIRoot>();
}

template <>
struct EnumNames<UIPivot> {
    static std::optional<UIPivot> FromName(std::string_view s) {
        constexpr std::string_view names[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                              "Right",   "BottomLeft", "Bottom",   "BottomRight"};
        // The index becomes the enumerator, so the names must stay in the order of the enum.
        for (size_t i = 0; i < std::size(names); ++i)
            if (s == names[i]) return static_cast<UIPivot>(i);
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(UIWidget, Component, DESKRAID_FIELD(width), DESKRAID_FIELD(height), DESKRAID_FIELD(pivot),
                   DESKRAID_FIELD(depth), DESKRAID_FIELD(color), DESKRAID_FIELD(raycastTarget))

}  // namespace engine
