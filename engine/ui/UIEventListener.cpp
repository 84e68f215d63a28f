/*
 * Keeps one handler list per event kind and passes each receiver call to the matching list, adding
 * the listener's own object as the first argument. The lists share one id counter, so an id is
 * unique within a listener and Remove needs no event kind.
 */
#include "engine/ui/UIEventListener.h"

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
    // Growing or shrinking the live list during the loop would invalidate its iterators. The copy
    // also means that a handler removed during delivery is still called this time. Arguments are
    // not forwarded, because several handlers receive the same ones.
    L copy = list;
    for (auto& [id, h] : copy)
        if (h) h(args...);
}

}  // namespace

UIEventListener* UIEventListener::Get(GameObject* g) {
    if (!g) return nullptr;
    if (auto* l = g->GetComponent<UIEventListener>()) return l;
    return g->AddComponent<UIEventListener>();
}

int UIEventListener::AddPress(PressHandler h) {
    return press_.emplace_back(nextId_++, std::move(h)).first;
}
int UIEventListener::AddClick(ObjectHandler h) {
    return click_.emplace_back(nextId_++, std::move(h)).first;
}
int UIEventListener::AddDrag(DragHandler h) {
    return drag_.emplace_back(nextId_++, std::move(h)).first;
}
int UIEventListener::AddDrop(DropHandler h) {
    return drop_.emplace_back(nextId_++, std::move(h)).first;
}
int UIEventListener::AddHover(PressHandler h) {
    return hover_.emplace_back(nextId_++, std::move(h)).first;
}

// Stops at the first list that held the id, which is enough because no two lists share one. An
// unknown id gives false.
bool UIEventListener::Remove(int id) {
    return EraseId(press_, id) || EraseId(click_, id) || EraseId(drag_, id) || EraseId(drop_, id) ||
           EraseId(hover_, id);
}

void UIEventListener::OnPress(bool down) {
    CallAll(press_, gameObject(), down);
}
void UIEventListener::OnClick() {
    CallAll(click_, gameObject());
}
void UIEventListener::OnDrag(Vec2 delta) {
    CallAll(drag_, gameObject(), delta);
}
void UIEventListener::OnDrop(GameObject* dragged) {
    CallAll(drop_, gameObject(), dragged);
}
void UIEventListener::OnHover(bool over) {
    CallAll(hover_, gameObject(), over);
}

DESKRAID_COMPONENT(UIEventListener, Component)

}  // namespace engine
