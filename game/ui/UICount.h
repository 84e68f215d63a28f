#pragma once
#include "game/ui/UIWindow.h"

namespace engine {
class Label;
class Tween;
}  // namespace engine

namespace game {

// The count-down before play starts or resumes. Its layout animation counts and calls Close when it
// ends; closing it is what sets the clock running again (time scale 1, the stage clock on, the gray
// background down). Each step shows alone: labelCount the whole seconds left before the last
// `goLength` seconds of the count's tween (3, 2, 1 for a 3.8 s tween with 0.8 s of "Go!"), then labelGo
// alone for those, popping in with its own tweens. The lengths stay the layout's.
class UICount : public UIWindow {
public:
    engine::Ref<engine::Label> labelCount;
    engine::Ref<engine::Label> labelGo;
    engine::Ref<engine::Tween> countTween;
    float goLength = 0;  // seconds of "Go!" at the end of the count

    void Update() override;
    using UIWindow::Show;
    void Show() override;
    void Close() override;

private:
    void ShowStep();
};

}  // namespace game
