#pragma once
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Widget;

// The top of a UI tree. Everything below it is laid out in UI units: the origin is the root's centre,
// x to the right and y up, and the screen is always `manualHeight` units high (the design size is
// 1280 x 720), so a layout keeps its proportions at any resolution and only the visible width changes
// with the aspect ratio.
//
// In the world the root is scaled by 2 / manualHeight, so the whole UI is two world units high and a
// UI camera (orthographic, size 1) on a child of the root at its centre sees exactly the screen. A
// position under the root therefore reads in world units as UI units / (manualHeight / 2).
class ScreenRoot : public Component {
public:
    static constexpr int kDesignWidth = 1280;
    static constexpr int kDesignHeight = 720;

    int manualWidth = kDesignWidth;  // informative: layouts are designed for it
    int manualHeight = kDesignHeight;

    // Enabled roots, in the order they were enabled.
    static inline std::vector<Ref<ScreenRoot>> list;
    // The first enabled root; null when there is none.
    static ScreenRoot* instance();

    // UI units per screen pixel.
    float unitsPerPixel() const;
    // The visible area in UI units (manualHeight high, as wide as the screen's aspect allows).
    Vec2 sizeInUnits() const;
    // The world scale the root keeps (2 / manualHeight).
    float worldScale() const;

    // Screen pixels (origin bottom-left, y up, as Input reports them) to UI units and back, for a
    // camera at the root's centre.
    Vec2 ScreenToUI(Vec2 pixel) const;
    Vec2 UIToScreen(Vec2 ui) const;

    // A world point to the root's UI plane and back (z is the root-local depth).
    Vec2 WorldToUI(const Vec3& world) const;
    Vec3 UIToWorld(Vec2 ui, float localZ = 0) const;

    // Where a transform sits in the UI units of its root (world x, y when it has no root), and its
    // scale relative to the root.
    static Vec2 UIPosition(const Transform& t);
    static Vec2 UIScale(const Transform& t);

    // The enabled widgets of this tree on active objects, in drawing order: by the stack of their
    // outermost stacked layer (see WidgetLayer::stack), then the depth of their layer, then their own
    // depth, then their place in the hierarchy (later is on top). The UI camera hits them in the reverse
    // order, so what is drawn on top is what a touch reaches. Valid until the tree is next touched.
    //
    // The tree is walked every call (that is how a change shows: activation, a new parent, a depth),
    // but it is sorted again only when what the walk found differs from the last walk, and no call
    // allocates once the tree holds still.
    const std::vector<Widget*>& WidgetsInDrawOrder() const;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;

    void ApplyScale();

    // A widget as the walk finds it, with what its place in the order depends on.
    struct OrderEntry {
        Widget* widget;
        int stack, panelDepth, depth;
        bool operator==(const OrderEntry&) const = default;
    };

private:
    mutable std::vector<OrderEntry> walked_, lastWalk_, sorted_;
    mutable std::vector<Widget*> order_;
};

}  // namespace engine
