#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

// The character won by an all-clear.
class UIReward : public UIWindow {
public:
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Sprite> spritePortrait;
    engine::Ref<engine::Label> lableName;

    using UIWindow::Show;
    void Show() override;
    void OnCloseButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
