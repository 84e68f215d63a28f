/*
 * Turns pointer events and the clickable flag into a state and paints the target widget with that
 * state's colour. The handlers record pressed_ and hovered_ and call UpdateColor, which asks
 * wantedState for the state; Update does the same when clickable was changed directly. The
 * widget's untinted colour is kept in defaultColor_, from which the normal and deactivated looks
 * are restored.
 */
#include "engine/ui/Button.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Widget.h"

namespace engine {

Widget* Button::targetWidget() const {
    Entity* g = tweenTarget ? tweenTarget.Get() : entity();
    return g ? g->GetComponent<Widget>() : nullptr;
}

void Button::SetDefaultColor(Color c) {
    defaultColor_ = c;
    hasDefault_ = true;
    UpdateColor();
}

Button::State Button::wantedState() const {
    return !clickable ? State::Disabled : pressed_ ? State::Pressed : hovered_ ? State::Hover : State::Normal;
}

void Button::UpdateColor() {
    const State s = wantedState();
    Widget* w = targetWidget();
    // Must be read before the first tint, or a state colour would be kept as the default.
    if (w && !hasDefault_) {
        defaultColor_ = w->color;
        hasDefault_ = true;
    }
    // Recorded even without a widget, so Update does not call again on each frame.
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

void Button::OnCreate() {
    if (auto* w = GetComponent<Widget>()) w->raycastTarget = true;
    if (Widget* w = targetWidget()) {
        defaultColor_ = w->color;
        hasDefault_ = true;
    }
}

void Button::OnActivate() {
    pressed_ = hovered_ = false;
    UpdateColor();
}

void Button::OnDeactivate() {
    pressed_ = hovered_ = false;
    if (hasDefault_)
        if (Widget* w = targetWidget()) {
            Color c = defaultColor_;
            c.a = w->color.a;
            w->color = c;
        }
}

void Button::Update() {
    if (wantedState() != state_) UpdateColor();
}

void Button::OnPress(bool down) {
    pressed_ = down && clickable;
    UpdateColor();
}

void Button::OnHover(bool over) {
    hovered_ = over;
    UpdateColor();
}

void Button::OnClick() {
    if (!clickable) return;
    // Kept so that a click list that clicks another button gets its own current back.
    Ref<Button> previous = current;
    current = this;
    MethodCall::Execute(onClick);
    current = previous;
}

DESKRAID_COMPONENT(Button, Component, DESKRAID_FIELD(onClick), DESKRAID_FIELD(clickable),
                   DESKRAID_FIELD(tweenTarget), DESKRAID_FIELD(hover), DESKRAID_FIELD(pressed),
                   DESKRAID_FIELD(disabledColor))

}  // namespace engine
