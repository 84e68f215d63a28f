#pragma once
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRole.h"

namespace engine {

class WidgetLayer;
class ScreenRoot;

// Which point of a widget's rectangle its transform position marks.
enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Base of everything drawn on the UI: a rectangle of width x height UI units placed by its transform
// (see ScreenRoot) around its pivot, with a colour and a depth.
//
// Hit areas: a widget with `raycastTarget` set is what the UI camera can hit (buttons, toggles and
// drag items set it on their own widget when they wake). Disabled widgets and widgets on inactive
// objects are neither drawn nor hit. Alpha does not matter for hits, so a transparent widget can
// block touches on purpose.
class Widget : public Component {
public:
    Widget() { uiRole_ = static_cast<uint8_t>(UiRole::Widget); }

    int width = 100, height = 100;
    UIPivot pivot = UIPivot::Center;
    int depth = 0;
    Color color = Color::white();
    bool raycastTarget = false;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Own alpha times the alpha of every layer above.
    float finalAlpha() const;
    Color finalColor() const;
    // Enabled, on an active object, and not fully transparent.
    bool isVisible() const;

    // Pivot as a fraction of the size from the bottom-left corner: Center is (0.5, 0.5).
    static Vec2 PivotOffset(UIPivot pivot);
    // The rectangle in the widget's own transform space (the pivot at the origin).
    Rect localRect() const;
    // The rectangle in the UI units of the root, scaled with the transform.
    Rect uiRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners() const;
    // The centre of the rectangle in world space.
    Vec3 worldCenter() const;
    // Whether a UI point lies inside the clip rectangle of every clipping layer above.
    bool IsInsideClip(Vec2 ui) const;
    // A screen point in the widget's own space (pivot at the origin, widget units); false when the
    // widget has no root to measure against.
    bool ScreenPointToLocal(Vec2 pixel, Vec2& local) const;
    // The nearest enabled layer on this object or above; null when there is none.
    WidgetLayer* layer() const;
    ScreenRoot* root() const;
};

inline Widget* AsWidget(Component& c) {
    return UiRoleOf(c) == UiRole::Widget ? static_cast<Widget*>(&c) : nullptr;
}

}  // namespace engine
