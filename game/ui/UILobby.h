#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

// The lobby: character, items and skills before a stage.
class UILobby : public UIWindow {
public:
    engine::Ref<engine::UISprite> spritePortrait;
    engine::Ref<engine::UILabel> labelName;
    engine::Ref<engine::UILabel> labelGameMoney;
    engine::Ref<engine::UIButton> buttonPlay;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UIButton> buttonShop;
    engine::Ref<engine::UIButton> buttonSet;
    engine::Ref<engine::UIButton> buttonAddSlot;
    engine::Ref<engine::UIButton> buttonShopGameMoney;
};

}  // namespace game
