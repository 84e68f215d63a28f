/*
 * Keeps a static list of enabled toggles, through which members of a group find each other. A
 * click goes from OnClick to Set, which turns the others off, then changes its own value and mark,
 * and runs the handlers last. SetSilently and the lifecycle methods only refresh the mark and run
 * no handlers.
 */
#include "engine/ui/UIToggle.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {
std::vector<Ref<UIToggle>> toggles;  // enabled ones, for groups
}

void UIToggle::ShowMark() {
    if (UIWidget* mark = activeSprite.Get()) mark->SetAlpha(value ? 1.0f : 0.0f);
}

void UIToggle::SetSilently(bool on) {
    value = on;
    ShowMark();
}

void UIToggle::Set(bool on) {
    if (on == value) return;
    if (on && group != 0) {
        std::erase_if(toggles, [](const Ref<UIToggle>& t) { return !t; });
        // A copy: the others' handlers may enable or disable toggles.
        std::vector<Ref<UIToggle>> others = toggles;
        // The others' handlers run while this toggle is still off. Set(false) skips the group
        // branch, so this goes one level deep, and r.Get() is asked again for each entry because a
        // handler may have destroyed it.
        for (auto& r : others)
            if (UIToggle* t = r.Get(); t && t != this && t->group == group && t->value) t->Set(false);
    }
    value = on;
    ShowMark();
    // Restored afterwards, so a handler that sets another toggle finds its own `current` again.
    Ref<UIToggle> previous = current;
    current = this;
    EventDelegate::Execute(onChange);
    current = previous;
}

UIToggle* UIToggle::GetActiveToggle(int g) {
    for (auto& r : toggles)
        if (UIToggle* t = r.Get(); t && t->group == g && t->value) return t;
    return nullptr;
}

void UIToggle::Awake() {
    if (auto* w = GetComponent<UIWidget>()) w->raycastTarget = true;
    ShowMark();
}

void UIToggle::OnEnable() {
    // Removing itself first keeps the toggle from being listed twice.
    std::erase_if(toggles, [this](const Ref<UIToggle>& t) { return !t || t.Get() == this; });
    toggles.emplace_back(this);
    ShowMark();
}

void UIToggle::Start() {
    ShowMark();
}

void UIToggle::OnDisable() {
    std::erase_if(toggles, [this](const Ref<UIToggle>& t) { return !t || t.Get() == this; });
}

void UIToggle::OnClick() {
    if (group != 0 && value && !optionCanBeNone) return;
    Set(!value);
}

DESKRAID_COMPONENT(UIToggle, Component, DESKRAID_FIELD(value), DESKRAID_FIELD(group),
                   DESKRAID_FIELD(optionCanBeNone), DESKRAID_FIELD(activeSprite), DESKRAID_FIELD(onChange))

}  // namespace engine
