/*
 * Forwards pointer presses and drags to a scroll view that is looked up when first needed and then
 * kept.
 */
#include "engine/ui/DragScrolls.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Draggable.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine {

ScrollView* DragScrolls::view() {
    // Searched again on each call while none has been found.
    if (!scrollView) scrollView = GetComponentInParent<ScrollView>();
    return scrollView.Get();
}

void DragScrolls::Start() {
    if (auto* w = GetComponent<Widget>()) w->raycastTarget = true;
    view();
}

void DragScrolls::OnPress(bool down) {
    if (ScrollView* v = view()) v->Press(down);
}

void DragScrolls::OnDrag(Vec2 delta) {
    if (auto* item = GetComponent<Draggable>(); item && item->isDragging()) return;
    if (ScrollView* v = view()) v->Drag(delta);
}

DESKRAID_COMPONENT(DragScrolls, Component, DESKRAID_FIELD(scrollView))

}  // namespace engine
