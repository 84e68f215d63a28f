#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Widget;

// An on/off control. A click flips it; inside a `group` (non-zero) it only turns on, and turning one on
// turns the others of the group off (with `optionCanBeNone` a click may also turn the on one off).
// Each change of `value` runs `onChange` with Toggle::current set; the check mark `activeSprite` is
// shown exactly while it is on. Setting the value in content gives the start state without events.
class Toggle : public Component, public PointerTarget {
public:
    bool value = false;
    int group = 0;
    bool optionCanBeNone = false;
    Ref<Widget> activeSprite;
    std::vector<MethodCall> onChange;

    static inline Ref<Toggle> current;

    bool isChecked() const { return value; }
    // Sets the value; runs onChange and updates the group when it changes.
    void Set(bool on);
    // Sets the value without events or group changes (for building lists).
    void SetSilently(bool on);
    // The toggle of a group that is on, if any.
    static Toggle* GetActiveToggle(int group);

    void OnCreate() override;
    void OnActivate() override;
    void Start() override;
    void OnDeactivate() override;
    void OnClick() override;

private:
    void ShowMark();
};

}  // namespace engine
