#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
}

namespace game {

// Help page 7 of 7 (see TutorialPage for what the pages share).
class UITutorial7 : public UIWindow {
public:
    engine::Ref<engine::Button> buttonBack;
    engine::Ref<engine::Button> buttonClose;

    using UIWindow::Show;
    void Show() override;
    void OnBackButtonClicked();
    void OnCloseButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
