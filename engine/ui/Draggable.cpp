/*
 * Lets an item, or a copy of it, be picked up, moved with the pointer and dropped. OnPress notes
 * the time, OnDragStart checks the restriction, and BeginDrag lifts the item out of its parent and
 * sets dragging_, without which OnDrag and OnDragEnd do nothing. OnDragEnd hands the entity under
 * the pointer to OnDragDropRelease, which settles where the item goes.
 */
#include "engine/ui/Draggable.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/DropZone.h"
#include "engine/ui/Grid.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

namespace {

constexpr int kDragDepth = 10000;

}  // namespace

void Draggable::OnCreate() {
    if (auto* w = GetComponent<Widget>()) w->raycastTarget = true;
}

void Draggable::OnPress(bool down) {
    if (!down) return;
    pressTime_ = Time::realTime();
    notDragDrop_ = false;
}

void Draggable::OnDragStart() {
    // Holds for each early return below; only an accepted drag clears it again.
    notDragDrop_ = true;
    if (!interactable || dragging_ || !PointerRouter::currentPointer) return;
    const Vec2 d = PointerRouter::currentPointer->totalDelta;
    switch (restriction) {
        case Restriction::None:
            break;
        case Restriction::Horizontal:
            // A tie is refused here and in Vertical alike: (5, 5) starts neither.
            if (std::abs(d.x) <= std::abs(d.y)) return;
            break;
        case Restriction::Vertical:
            if (std::abs(d.y) <= std::abs(d.x)) return;
            break;
        case Restriction::PressAndHold:
            // Judged once, when the drag starts: an early drag is refused, not delayed until the
            // hold time is reached.
            if (Time::realTime() - pressTime_ < holdDelay) return;
            break;
    }
    notDragDrop_ = false;
    BeginDrag();
}

void Draggable::BeginDrag() {
    ScreenRoot* root = GetComponentInParent<ScreenRoot>();
    Draggable* item = this;
    if (dragCopy) {
        Entity* copy = Spawn(*entity(), transform()->parent());
        copy->transform()->SetPosition(transform()->position());
        copy->transform()->SetLocalRotation(transform()->localRotation());
        copy->transform()->SetLocalScale(transform()->localScale());
        item = copy->GetComponent<Draggable>();
        if (!item) return;
        item->isClone_ = true;
        item->notDragDrop_ = false;
    } else {
        // Saved before the reparenting below, which changes all three.
        originalParent = transform()->parent();
        originalLocalPosition = transform()->localPosition();
        originalSiblingIndex = transform()->SiblingIndex();
    }
    // Out of grids and clips while it moves, and drawn over everything.
    if (root) item->transform()->SetParent(root->transform(), true);
    // An item with a layer of its own keeps it; dragLayer_ is not set then, so OnDragEnd removes
    // only a layer added here.
    if (!item->GetComponent<WidgetLayer>()) {
        auto* p = item->entity()->AddComponent<WidgetLayer>();
        p->depth = kDragDepth;
        item->dragLayer_ = p;
    }
    item->dragging_ = true;
    draggedItem = item;
    // With dragCopy this names the copy; the original's dragging_ stays false, so it ignores
    // OnDrag.
    if (PointerRouter::currentPointer) PointerRouter::currentPointer->dragged = item->entity();
    item->OnDragDropStart();
}

void Draggable::OnDrag(Vec2 delta) {
    if (dragging_) OnDragDropMove(delta);
}

void Draggable::OnDragEnd() {
    if (!dragging_) return;
    dragging_ = false;
    if (draggedItem.Get() == this) draggedItem = nullptr;
    if (Component* p = dragLayer_.Get()) Destroy(p);
    dragLayer_ = nullptr;
    // Without a pointer the surface is null, which counts as dropped on nothing.
    Entity* surface = PointerRouter::currentPointer ? PointerRouter::currentPointer->current.Get() : nullptr;
    OnDragDropRelease(surface);
}

void Draggable::OnDragDropStart() {}

void Draggable::OnDragDropMove(Vec2 delta) {
    Transform* t = transform();
    const ScreenRoot* root = GetComponentInParent<ScreenRoot>();
    if (!root) {
        t->SetPosition(t->position() + Vec3{delta.x, delta.y, 0});
        return;
    }
    // The move is made in the root's coordinates; z is read first so that the item keeps its depth
    // there.
    const float z = root->transform()->InverseTransformPoint(t->position()).z;
    t->SetPosition(root->UIToWorld(ScreenRoot::UIPosition(*t) + delta, z));
}

void Draggable::OnDragDropRelease(Entity* surface) {
    DropZone* container = nullptr;
    // Climbs from the surface itself to the nearest running drop zone, so a hit on a zone's child
    // counts for the zone.
    for (Entity* g = surface; g && !container;) {
        if (auto* c = g->GetComponent<DropZone>(); c && c->IsRunning()) container = c;
        Transform* p = g->transform()->parent();
        g = p ? p->entity() : nullptr;
    }
    if (container) {
        Transform* target = container->target();
        transform()->SetParent(target, true);
        if (auto* grid = target->GetComponent<Grid>()) grid->LayOut();
        return;
    }
    if (isClone_) {
        // Dropped on nothing that takes it: the copy has served its purpose.
        bool taken = false;
        // A pointer target on the surface or above it keeps the copy alive; with no surface the
        // copy is destroyed.
        for (Entity* g = surface; g && !taken;) {
            taken = HasPointerTargets(g);
            Transform* p = g->transform()->parent();
            g = p ? p->entity() : nullptr;
        }
        if (!taken) Destroy(entity());
        return;
    }
    if (Transform* home = originalParent.Get()) {
        // SetParent appends the item at the end, so the index is restored after it, and the grid
        // is laid out once the order is back.
        transform()->SetParent(home, false);
        transform()->SetLocalPosition(originalLocalPosition);
        transform()->SetSiblingIndex(originalSiblingIndex);
        if (auto* grid = home->GetComponent<Grid>()) grid->LayOut();
    }
}

template <>
struct EnumNames<Draggable::Restriction> {
    // Matches exact spelling and case; a new Restriction needs a line here and a case in
    // OnDragStart.
    static std::optional<Draggable::Restriction> FromName(std::string_view s) {
        if (s == "None") return Draggable::Restriction::None;
        if (s == "Horizontal") return Draggable::Restriction::Horizontal;
        if (s == "Vertical") return Draggable::Restriction::Vertical;
        if (s == "PressAndHold") return Draggable::Restriction::PressAndHold;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(Draggable, Component, DESKRAID_FIELD(restriction), DESKRAID_FIELD(dragCopy),
                   DESKRAID_FIELD(interactable), DESKRAID_FIELD(holdDelay))

}  // namespace engine
