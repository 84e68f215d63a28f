#pragma once
#include "game/ui/UIWindow.h"

namespace game {

// The count-down before play starts or resumes. Its layout animation counts and calls Close when it
// ends; closing it is what sets the clock running again (time scale 1, the stage clock on, the gray
// background down).
class UICount : public UIWindow {
public:
    using UIWindow::Show;
    void Show() override;
    void Close() override;
};

}  // namespace game
