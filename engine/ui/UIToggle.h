#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

class UIWidget;

// An on/off control. A click flips it; inside a `group` (non-zero) it only turns on, and turning one on
// turns the others of the group off (with `optionCanBeNone` a click may also turn the on one off).
// Each change of `value` runs `onChange` with UIToggle::current set; the check mark `activeSprite` is
// shown exactly while it is on. Setting the value in content gives the start state without events.
class UIToggle : public Component, public UIEventReceiver {
public:
    bool value = false;
    int group = 0;
    bool optionCanBeNone = false;
    Ref<UIWidget> activeSprite;
    std::vector<EventDelegate> onChange;

    static inline Ref<UIToggle> current;

    bool isChecked() const { return value; }
    // Sets the value; runs onChange and updates the group when it changes.
    void Set(bool on);
    // Sets the value without events or group changes (for building lists).
    void SetSilently(bool on);
    // The toggle of a group that is on, if any.
    static UIToggle* GetActiveToggle(int group);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnClick() override;

private:
    void ShowMark();
};

}  // namespace engine
