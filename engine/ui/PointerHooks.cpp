/*
 * Keeps five lists of callbacks on an object and forwards each pointer event it receives to the
 * matching list, passing the object along. The Add methods draw ids from one counter per
 * component, which lets a single Remove serve all five lists.
 */
#include "engine/ui/PointerHooks.h"

#include <algorithm>

#include "engine/resources/Reflect.h"

namespace engine {

namespace {

template <class L>
bool EraseId(L& list, int id) {
    return std::erase_if(list, [id](const auto& p) { return p.first == id; }) > 0;
}

// Calls a copy, so handlers may add or remove handlers.
template <class L, class... A>
void CallAll(const L& list, A&&... args) {
    L copy = list;
    // An empty std::function is skipped, since calling one throws. The arguments are passed on as
    // plain names, not forwarded, so one handler cannot move them away from the next.
    for (auto& [id, h] : copy)
        if (h) h(args...);
}

}  // namespace

PointerHooks* PointerHooks::Get(Entity* g) {
    if (!g) return nullptr;
    if (auto* l = g->GetComponent<PointerHooks>()) return l;
    return g->AddComponent<PointerHooks>();
}

int PointerHooks::AddPress(PressHandler h) {
    return press_.emplace_back(nextId_++, std::move(h)).first;
}
int PointerHooks::AddClick(ObjectHandler h) {
    return click_.emplace_back(nextId_++, std::move(h)).first;
}
int PointerHooks::AddDrag(DragHandler h) {
    return drag_.emplace_back(nextId_++, std::move(h)).first;
}
int PointerHooks::AddDrop(DropHandler h) {
    return drop_.emplace_back(nextId_++, std::move(h)).first;
}
int PointerHooks::AddHover(PressHandler h) {
    return hover_.emplace_back(nextId_++, std::move(h)).first;
}

// An id sits in at most one list, so the search can stop at the first list that erased something.
bool PointerHooks::Remove(int id) {
    return EraseId(press_, id) || EraseId(click_, id) || EraseId(drag_, id) || EraseId(drop_, id) ||
           EraseId(hover_, id);
}

void PointerHooks::OnPress(bool down) {
    CallAll(press_, entity(), down);
}
void PointerHooks::OnClick() {
    CallAll(click_, entity());
}
void PointerHooks::OnDrag(Vec2 delta) {
    CallAll(drag_, entity(), delta);
}
void PointerHooks::OnDrop(Entity* dragged) {
    CallAll(drop_, entity(), dragged);
}
void PointerHooks::OnHover(bool over) {
    CallAll(hover_, entity(), over);
}

DESKRAID_COMPONENT(PointerHooks, Component)

}  // namespace engine
