#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

// The character won by an all-clear.
class UIReward : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonClose;
    engine::Ref<engine::UISprite> spritePortrait;
    engine::Ref<engine::UILabel> lableName;

    using UIWindow::Show;
    void Show() override;
    void OnCloseButtonClicked();

protected:
    void OnCreate() override;
};

}  // namespace game
