#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// A one-line notice with a close button, chosen by its message code: the text is the localised text
// keyed by the code's name. A notice of something done (a purchase, an exchange, a cloud save or load)
// plays the OK sound, every other notice the error sound. Closing plays nothing.
class UIInform : public UIWindow {
public:
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Label> labelMsg;

    using UIWindow::Show;
    void Show(eUIWindowMsg msg) override;
    void OnCloseButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
