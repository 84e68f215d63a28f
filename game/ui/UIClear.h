#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

// The results window at the end of a stage.
class UIClear : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonLobby;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UIButton> buttonShop;
    engine::Ref<engine::UIButton> buttonPlay;
    engine::Ref<engine::UIButton> buttonAd;
    engine::Ref<engine::UIButton> buttonEvent;
    engine::Ref<engine::UILabel> labelHumor;
    engine::Ref<engine::UILabel> labelMaxSalary;
    engine::Ref<engine::UILabel> labelTotalSalary;
    engine::Ref<engine::UILabel> labelNowSalary;
    engine::Ref<engine::UILabel> labelReview;
    engine::Ref<engine::UILabel> labelADDesc;
    engine::Ref<engine::UISprite> spriteNew;
    engine::Ref<engine::GameObject> effectClear;
    engine::Ref<engine::GameObject> effectFail;
    engine::Ref<engine::GameObject> effectEvent;
    engine::Ref<engine::UISprite> spriteEventCheckbox;
};

}  // namespace game
