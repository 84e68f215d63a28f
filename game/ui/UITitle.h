#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UISprite;
}  // namespace engine

namespace game {

// The title window with its start button and loading bar.
class UITitle : public UIWindow {
public:
    engine::Ref<engine::UISprite> spriteLoadingBar;
    engine::Ref<engine::UIButton> buttonStart;
    engine::Ref<engine::UIButton> buttonHelp;
};

}  // namespace game
