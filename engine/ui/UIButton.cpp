/*
 * Turns pointer events and isEnabled into one state, and writes that state's colour to the target
 * widget. The normal colour is captured from the widget before the first tint, since later the
 * widget holds a tinted one. Update compares the wanted state with the one last applied.
 */
#include "engine/ui/UIButton.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIWidget* UIButton::targetWidget() const {
    GameObject* g = tweenTarget ? tweenTarget.Get() : gameObject();
    return g ? g->GetComponent<UIWidget>() : nullptr;
}

void UIButton::SetDefaultColor(Color c) {
    defaultColor_ = c;
    hasDefault_ = true;
    UpdateColor();
}

UIButton::State UIButton::wantedState() const {
    // Disabled outranks pressed, and pressed outranks hover.
    return !isEnabled ? State::Disabled : pressed_ ? State::Pressed : hovered_ ? State::Hover : State::Normal;
}

void UIButton::UpdateColor() {
    const State s = wantedState();
    UIWidget* w = targetWidget();
    // Covers a target that had no widget at wake-up: its colour is captured before it is
    // overwritten.
    if (w && !hasDefault_) {
        defaultColor_ = w->color;
        hasDefault_ = true;
    }
    state_ = s;
    if (!w) return;
    Color c = s == State::Disabled  ? disabledColor
              : s == State::Pressed ? pressed
              : s == State::Hover   ? hover
                                    : defaultColor_;
    // The state colours tint; the widget keeps its own alpha so fades still work.
    c.a = w->color.a;
    w->color = c;
}

void UIButton::Awake() {
    if (auto* w = GetComponent<UIWidget>()) w->raycastTarget = true;
    if (UIWidget* w = targetWidget()) {
        defaultColor_ = w->color;
        hasDefault_ = true;
    }
}

void UIButton::OnEnable() {
    pressed_ = hovered_ = false;
    UpdateColor();
}

void UIButton::OnDisable() {
    pressed_ = hovered_ = false;
    // Puts the normal colour back, keeping the widget's current alpha.
    if (hasDefault_)
        if (UIWidget* w = targetWidget()) {
            Color c = defaultColor_;
            c.a = w->color.a;
            w->color = c;
        }
}

void UIButton::Update() {
    // isEnabled is a plain field, so a change to it is noticed here.
    if (wantedState() != state_) UpdateColor();
}

void UIButton::OnPress(bool down) {
    pressed_ = down && isEnabled;
    UpdateColor();
}

void UIButton::OnHover(bool over) {
    hovered_ = over;
    UpdateColor();
}

void UIButton::OnClick() {
    if (!isEnabled) return;
    // A handler may click another button; restoring the previous value keeps `current` right for
    // the outer click list.
    Ref<UIButton> previous = current;
    current = this;
    EventDelegate::Execute(onClick);
    current = previous;
}

DESKRAID_COMPONENT(UIButton, Component, DESKRAID_FIELD(onClick), DESKRAID_FIELD(isEnabled),
                   DESKRAID_FIELD(tweenTarget), DESKRAID_FIELD(hover), DESKRAID_FIELD(pressed),
                   DESKRAID_FIELD(disabledColor))

}  // namespace engine
