#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

// The game-over window, with the continue.
class UIGameOver : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonReplay;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UIButton> buttonShop;
    engine::Ref<engine::UIButton> buttonLobby;
    engine::Ref<engine::UILabel> labelAdCount;
    engine::Ref<engine::UILabel> labelMaxSalary;
    engine::Ref<engine::UILabel> labelTotalSalary;
    engine::Ref<engine::UILabel> labelStageName;
    engine::Ref<engine::UISprite> spriteNew;
};

}  // namespace game
