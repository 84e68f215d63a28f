#pragma once
#include "engine/core/Vec2.h"

namespace engine {

class Entity;

// What the UI camera tells the components of the object a touch reached. A component takes part by
// also deriving from this interface; only enabled components on active objects are told.
//
//   OnPress(true)   the touch went down on this object; OnPress(false) when that touch ends, wherever
//   OnClick         the touch ended on the object it went down on, without having dragged
//   OnDragStart     the touch moved further than the camera's drag threshold
//   OnDrag(delta)   each movement after that, in UI units (the first one carries all movement so far)
//   OnDragEnd       the dragging touch ended
//   OnDrop(dragged) a dragging touch ended on this object; `dragged` is what it dragged
//   OnHover(bool)   the mouse came over the object or left it
//
// PointerRouter::currentPointerId and PointerRouter::currentPointer describe the touch during each call.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void OnPress(bool) {}
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(Vec2) {}
    virtual void OnDragEnd() {}
    virtual void OnDrop(Entity*) {}
    virtual void OnHover(bool) {}
};

// Whether g carries a receiver that would be told (enabled, on an active object); a drop goes to the
// nearest such object.
bool HasPointerTargets(const Entity* g);

}  // namespace engine
