#pragma once
#include "game/ui/UIWindow.h"

namespace engine {
class Label;
class Tween;
}  // namespace engine

namespace game {

// The count-down before play starts or resumes. Its layout animation counts and calls Close when it
// ends; closing it is what sets the clock running again (time scale 1, the stage clock on, the gray
// background down). While it runs, labelCount shows the whole seconds left of the count's tween
// (3, 2, 1 for a three-second count), so the length stays the layout's.
class UICount : public UIWindow {
public:
    engine::Ref<engine::Label> labelCount;
    engine::Ref<engine::Tween> countTween;

    void Update() override;
    using UIWindow::Show;
    void Show() override;
    void Close() override;
};

}  // namespace game
