/*
 * Switches a value on and off, shows it through the alpha of a mark, and keeps one toggle on per
 * group. A click goes through OnClick to Set, which finds the rest of the group in a shared list
 * that holds toggles only between OnActivate and OnDeactivate.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
std::vector<Ref<Toggle>> toggles;  // enabled ones, for groups
}

void Toggle::ShowMark() {
    if (Widget* mark = activeSprite.Get()) mark->SetAlpha(value ? 1.0f : 0.0f);
}

void Toggle::SetSilently(bool on) {
    value = on;
    ShowMark();
}

void Toggle::Set(bool on) {
    // Setting the same value again runs no handlers.
    if (on == value) return;
    if (on && group != 0) {
        std::erase_if(toggles, [](const Ref<Toggle>& t) { return !t; });
        // A copy: the others' handlers may enable or disable toggles.
        std::vector<Ref<Toggle>> others = toggles;
        // The others go off, handlers included, before this one turns on, so during those handlers
        // the group may have no active toggle. Set(false) skips this block, so the calls don't
        // recurse through the group.
        for (auto& r : others)
            if (Toggle* t = r.Get(); t && t != this && t->group == group && t->value) t->Set(false);
    }
    value = on;
    ShowMark();
    // A handler may set another toggle, so the outer `current` is put back after the nested call.
    Ref<Toggle> previous = current;
    current = this;
    MethodCall::Execute(onChange);
    current = previous;
}

Toggle* Toggle::GetActiveToggle(int g) {
    for (auto& r : toggles)
        if (Toggle* t = r.Get(); t && t->group == g && t->value) return t;
    return nullptr;
}

void Toggle::OnCreate() {
    if (auto* w = GetComponent<Widget>()) w->raycastTarget = true;
    ShowMark();
}

void Toggle::OnActivate() {
    std::erase_if(toggles, [this](const Ref<Toggle>& t) { return !t || t.Get() == this; });
    toggles.emplace_back(this);
    ShowMark();
}

void Toggle::Start() {
    ShowMark();
}

void Toggle::OnDeactivate() {
    std::erase_if(toggles, [this](const Ref<Toggle>& t) { return !t || t.Get() == this; });
}

void Toggle::OnClick() {
    // The toggle that is on ignores the click, which keeps a group from ending up with none on.
    if (group != 0 && value && !optionCanBeNone) return;
    Set(!value);
}

DESKRAID_COMPONENT(Toggle, Component, DESKRAID_FIELD(value), DESKRAID_FIELD(group),
                   DESKRAID_FIELD(optionCanBeNone), DESKRAID_FIELD(activeSprite), DESKRAID_FIELD(onChange))

}  // namespace engine
