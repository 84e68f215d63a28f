#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

namespace game {

// The shop: items for gems and gems for money.
class UIShop : public UIWindow {
public:
    engine::Ref<engine::UILabel> labelGameMoney;
    engine::Ref<engine::UILabel> labelGem;
    engine::Ref<engine::UIButton> buttonClose;
};

}  // namespace game
