#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

// The window after the last stage was passed.
class UIAllClear : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonReward;
    engine::Ref<engine::UIButton> buttonRestart;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UILabel> labelMaxSalary;
    engine::Ref<engine::UILabel> labelTotalSalary;
    engine::Ref<engine::UISprite> spriteNew;
};

}  // namespace game
