/*
 * Turns the UI camera's press and drag calls into picking up, moving and releasing an object.
 * OnPress stamps the time, OnDragStart checks the restriction, and BeginDrag lifts either this
 * item or a fresh copy and makes it the touch's dragged object. From then on OnDrag and OnDragEnd
 * work on the lifted component, whose dragging_ flag lets them through. OnDragEnd clears the drag
 * state and then hands over to OnDragDropRelease, which chooses the new parent.
 */
#include "engine/ui/UIDragDropItem.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragDropContainer.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// Panel depth of a lifted object. A panel with a greater depth would still come in front of it.
constexpr int kDragDepth = 10000;

}  // namespace

void UIDragDropItem::Awake() {
    if (auto* w = GetComponent<UIWidget>()) w->raycastTarget = true;
}

void UIDragDropItem::OnPress(bool down) {
    if (!down) return;
    pressTime_ = Time::unscaledTime();
    notDragDrop_ = false;
}

void UIDragDropItem::OnDragStart() {
    notDragDrop_ = true;
    if (!interactable || dragging_ || !UICamera::currentTouch) return;
    const Vec2 d = UICamera::currentTouch->totalDelta;
    switch (restriction) {
        case Restriction::None:
            break;
        // The wanted axis must win outright: a total movement of (9, 4) passes Horizontal, while
        // (6, 6) passes neither Horizontal nor Vertical.
        case Restriction::Horizontal:
            if (std::abs(d.x) <= std::abs(d.y)) return;
            break;
        case Restriction::Vertical:
            if (std::abs(d.y) <= std::abs(d.x)) return;
            break;
        case Restriction::PressAndHold:
            // The hold is judged at the moment the drag threshold is crossed. With the default
            // delay of 1, crossing it 0.6 seconds after the press returns here and no pick-up
            // begins.
            if (Time::unscaledTime() - pressTime_ < pressAndHoldDelay) return;
            break;
    }
    notDragDrop_ = false;
    BeginDrag();
}

void UIDragDropItem::BeginDrag() {
    UIRoot* root = GetComponentInParent<UIRoot>();
    UIDragDropItem* item = this;
    if (cloneOnDrag) {
        GameObject* copy = Instantiate(*gameObject(), transform()->parent());
        copy->transform()->SetPosition(transform()->position());
        copy->transform()->SetLocalRotation(transform()->localRotation());
        copy->transform()->SetLocalScale(transform()->localScale());
        item = copy->GetComponent<UIDragDropItem>();
        if (!item) return;
        // Marks the copy so that its release never takes the return-home path, because the
        // original parent and position are not recorded when cloning.
        item->isClone_ = true;
        item->notDragDrop_ = false;
    } else {
        // Must be read before the move to the root below, after which they would describe the
        // place under the root.
        originalParent = transform()->parent();
        originalLocalPosition = transform()->localPosition();
        originalSiblingIndex = transform()->GetSiblingIndex();
    }
    // Out of grids and clips while it moves, and drawn over everything.
    if (root) item->transform()->SetParent(root->transform(), true);
    // An item with a panel of its own keeps that panel and its depth. dragPanel_ then stays null,
    // so OnDragEnd destroys only a panel added here.
    if (!item->GetComponent<UIPanel>()) {
        auto* p = item->gameObject()->AddComponent<UIPanel>();
        p->depth = kDragDepth;
        item->dragPanel_ = p;
    }
    item->dragging_ = true;
    draggedItem = item;
    // Redirects the rest of the touch. A cloned item depends on this: the original's dragging_
    // stays false, so it would ignore the calls meant for the copy.
    if (UICamera::currentTouch) UICamera::currentTouch->dragged = item->gameObject();
    item->OnDragDropStart();
}

void UIDragDropItem::OnDrag(Vec2 delta) {
    if (dragging_) OnDragDropMove(delta);
}

void UIDragDropItem::OnDragEnd() {
    if (!dragging_) return;
    // The state is cleared before the release hook, so an override sees isDragging() false and
    // this item no longer in draggedItem.
    dragging_ = false;
    if (draggedItem.Get() == this) draggedItem = nullptr;
    if (Component* p = dragPanel_.Get()) Destroy(p);
    dragPanel_ = nullptr;
    GameObject* surface = UICamera::currentTouch ? UICamera::currentTouch->current.Get() : nullptr;
    OnDragDropRelease(surface);
}

void UIDragDropItem::OnDragDropStart() {}

// Without a root the delta is applied as world units. With one, the depth in the root's space is
// read first and passed back, so the item moves in its own plane.
void UIDragDropItem::OnDragDropMove(Vec2 delta) {
    Transform* t = transform();
    const UIRoot* root = GetComponentInParent<UIRoot>();
    if (!root) {
        t->SetPosition(t->position() + Vec3{delta.x, delta.y, 0});
        return;
    }
    const float z = root->transform()->InverseTransformPoint(t->position()).z;
    t->SetPosition(root->UIToWorld(UIRoot::UIPosition(*t) + delta, z));
}

// The nearest enabled container at or above the surface wins; a disabled one is passed over. With
// a null surface both searches are skipped, so a copy is destroyed and the item itself goes home.
void UIDragDropItem::OnDragDropRelease(GameObject* surface) {
    UIDragDropContainer* container = nullptr;
    for (GameObject* g = surface; g && !container;) {
        if (auto* c = g->GetComponent<UIDragDropContainer>(); c && c->isActiveAndEnabled()) container = c;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    if (container) {
        Transform* target = container->target();
        transform()->SetParent(target, true);
        // Runs after the reparenting, so the item is already a child of the grid's object when the
        // layout is redone.
        if (auto* grid = target->GetComponent<UIGrid>()) grid->Reposition();
        return;
    }
    if (isClone_) {
        // Dropped on nothing that takes it: the copy has served its purpose.
        bool taken = false;
        // One receiver anywhere from the surface upwards keeps the copy alive, because OnDrop
        // reaches it only after this method returns.
        for (GameObject* g = surface; g && !taken;) {
            taken = HasUIEventReceivers(g);
            Transform* p = g->transform()->parent();
            g = p ? p->gameObject() : nullptr;
        }
        if (!taken) Destroy(gameObject());
        return;
    }
    // The parent is restored first, since the local position and sibling index are relative to it.
    // If there is no parent to return to, the item stays where it was released.
    if (Transform* home = originalParent.Get()) {
        transform()->SetParent(home, false);
        transform()->SetLocalPosition(originalLocalPosition);
        transform()->SetSiblingIndex(originalSiblingIndex);
        if (auto* grid = home->GetComponent<UIGrid>()) grid->Reposition();
    }
}

// Matches names exactly, so "horizontal" gives nullopt. The specialization has to be declared
// before any code that would instantiate EnumNames for this type.
template <>
struct EnumNames<UIDragDropItem::Restriction> {
    static std::optional<UIDragDropItem::Restriction> FromName(std::string_view s) {
        if (s == "None") return UIDragDropItem::Restriction::None;
        if (s == "Horizontal") return UIDragDropItem::Restriction::Horizontal;
        if (s == "Vertical") return UIDragDropItem::Restriction::Vertical;
        if (s == "PressAndHold") return UIDragDropItem::Restriction::PressAndHold;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(UIDragDropItem, Component, DESKRAID_FIELD(restriction), DESKRAID_FIELD(cloneOnDrag),
                   DESKRAID_FIELD(interactable), DESKRAID_FIELD(pressAndHoldDelay))

}  // namespace engine
