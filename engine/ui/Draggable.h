#pragma once
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class ScreenRoot;

// Something the player can pick up and drop. When a drag starts (and `restriction` allows it), the item
// itself or, with dragCopy, a copy of it (the original stays in place) follows the pointer; the
// dragged object goes under the UI root while it moves so no clip or grid holds it. On release
// OnDragDropRelease(surface) runs with the object under the pointer; then the UI camera tells that
// surface OnDrop(dragged).
//
// The default release: over a DropZone the dragged object moves under the container's
// `reparentTarget` (or the container) and a grid there re-lays it out; otherwise a dragged item returns
// to where it was, and a copy is destroyed unless the surface has receivers to take it. Game classes
// override OnDragDropStart/OnDragDropRelease and may call the base.
//
// `restriction`: a drag that goes mostly the other way (or, for PressAndHold, starts before
// `holdDelay` seconds of holding) is not a drag-and-drop; the drag then goes to a scroll view on the
// same object.
class Draggable : public Component, public PointerTarget {
public:
    enum class Restriction { None, Horizontal, Vertical, PressAndHold };

    Restriction restriction = Restriction::None;
    bool dragCopy = false;
    bool interactable = true;
    float holdDelay = 1;

    // The item being dragged now (the copy when cloning), if any.
    static inline Ref<Draggable> draggedItem;

    bool isDragging() const { return dragging_; }

    void OnCreate() override;
    void OnPress(bool down) override;
    void OnDragStart() override;
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;

protected:
    virtual void OnDragDropStart();
    virtual void OnDragDropMove(Vec2 delta);
    virtual void OnDragDropRelease(Entity* surface);

    // Where the dragged object was before the drag (only for the item itself).
    Ref<Transform> originalParent;
    Vec3 originalLocalPosition;
    int originalSiblingIndex = 0;

private:
    void BeginDrag();
    bool dragging_ = false;
    bool notDragDrop_ = false;  // this touch's drag went to a scroll view instead
    bool isClone_ = false;
    Ref<Component> dragLayer_;  // the layer that lifts the dragged object above the rest
    float pressTime_ = 0;
};

}  // namespace engine
