#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Widget;

// A clickable control: a click runs `onClick` (with Button::current set to the button). A button that
// is not `clickable` ignores clicks and shows `disabledColor`. The look is the colour of the widget on
// `tweenTarget` (the button's own object when unset): its colour at wake-up normally, `hover` and
// `pressed` while the pointer is over it or holds it. The change is immediate. The button makes its
// own widget a hit area when it wakes.
class Button : public Component, public PointerTarget {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    std::vector<MethodCall> onClick;
    bool clickable = true;
    Ref<Entity> tweenTarget;
    Color hover{0.88f, 0.88f, 0.88f, 1};
    Color pressed{0.72f, 0.72f, 0.72f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};

    // The button whose click list is running.
    static inline Ref<Button> current;

    State state() const { return state_; }
    // Applies clickable and the pointer state to the look now.
    void UpdateColor();
    // The colour of the normal state (what the target had when the button woke).
    Color defaultColor() const { return defaultColor_; }
    void SetDefaultColor(Color c);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;
    void OnPress(bool down) override;
    void OnHover(bool over) override;
    void OnClick() override;

private:
    Widget* targetWidget() const;
    // The state clickable and the pointer ask for.
    State wantedState() const;
    State state_ = State::Normal;
    Color defaultColor_ = Color::white();
    bool pressed_ = false, hovered_ = false;
    bool hasDefault_ = false;
};

}  // namespace engine
