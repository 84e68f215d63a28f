#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

class WidgetLayer;

// Sits on a clipping layer and moves the layer's children (the content) by drags, along `movement`,
// keeping the content inside the clip rectangle where it is larger than it (and at the top-left
// otherwise). Drags reach it from DragScrolls on the items, or on its own object through its
// widget. ScrollToStart puts the content's top-left at the clip's top-left; SetDragAmount(x, y) puts it
// at a fraction (0 = left/top, 1 = right/bottom) of its travel.
class ScrollView : public Component {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    Movement movement = Movement::Vertical;
    bool keepInsideLayer = true;

    WidgetLayer* layer() const;
    // The content's bounds in the root's UI units; empty when there is no enabled widget.
    Rect contentBounds() const;
    void Press(bool down);
    void Drag(Vec2 delta);
    void MoveContent(Vec2 localDelta);
    void RestrictWithinBounds();
    void ScrollToStart();
    void SetDragAmount(float x, float y);
    bool isDragging() const { return dragging_; }

private:
    // A movement in the root's UI units as a movement of the content's local position.
    Vec2 ToLocal(Vec2 uiDelta) const;
    bool dragging_ = false;
};

}  // namespace engine
