#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// Help page 6 of 7 (see TutorialPage for what the pages share).
class UITutorial6 : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonBack;
    engine::Ref<engine::UIButton> buttonNext;
    engine::Ref<engine::UIButton> buttonClose;

    using UIWindow::Show;
    void Show() override;
    void OnBackButtonClicked();
    void OnNextButtonClicked();
    void OnCloseButtonClicked();

protected:
    void OnCreate() override;
};

}  // namespace game
