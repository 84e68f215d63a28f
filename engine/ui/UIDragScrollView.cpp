/*
 * Relays presses and drags to a scroll view that is looked up on first need and then kept; without
 * one, both handlers do nothing.
 */
#include "engine/ui/UIDragScrollView.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIScrollView* UIDragScrollView::view() {
    if (!scrollView) scrollView = GetComponentInParent<UIScrollView>();
    return scrollView.Get();
}

void UIDragScrollView::Start() {
    if (auto* w = GetComponent<UIWidget>()) w->raycastTarget = true;
    view();
}

void UIDragScrollView::OnPress(bool down) {
    if (UIScrollView* v = view()) v->Press(down);
}

void UIDragScrollView::OnDrag(Vec2 delta) {
    // OnDragStart comes before the first OnDrag, so an item that was picked up is already marked
    // as dragging here and the list does not move with it.
    if (auto* item = GetComponent<UIDragDropItem>(); item && item->isDragging()) return;
    if (UIScrollView* v = view()) v->Drag(delta);
}

DESKRAID_COMPONENT(UIDragScrollView, Component, DESKRAID_FIELD(scrollView))

}  // namespace engine
