#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRole.h"

namespace engine {

// Groups the widgets below it: their drawing order is decided by the layer's depth first, its alpha
// multiplies theirs, and with `clipping` set only the part inside the clip rectangle (centred on the
// layer's position plus clipCenter, clipSize UI units large, scaled with the transform) is drawn and hit.
// Scroll views move their content inside that rectangle.
//
// `stack` orders whole trees, the way windows lie on each other: the widgets below the outermost layer
// that sets a stack (non-zero) sort by that stack before any depth, so a tree with a higher stack is
// drawn, and hit, above every widget of a lower one whatever their depths. Trees without one count as 0.
class WidgetLayer : public Component {
public:
    WidgetLayer() { uiRole_ = static_cast<uint8_t>(UiRole::Layer); }

    float alpha = 1;
    int depth = 0;
    int stack = 0;
    bool clipping = false;
    Vec2 clipCenter;
    Vec2 clipSize{100, 100};

    // Own alpha times that of every layer above.
    float finalAlpha() const;
    // The clip rectangle in the root's UI units.
    Rect uiClipRect() const;
    WidgetLayer* parentLayer() const;

    // The nearest enabled layer on `g` or above it.
    static WidgetLayer* Find(const Entity& g);
};

inline WidgetLayer* AsLayer(Component& c) {
    return UiRoleOf(c) == UiRole::Layer ? static_cast<WidgetLayer*>(&c) : nullptr;
}

}  // namespace engine
