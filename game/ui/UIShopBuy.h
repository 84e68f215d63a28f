#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

namespace game {

// The confirmation of an item purchase.
class UIShopBuy : public UIWindow {
public:
    engine::Ref<engine::UILabel> labelMsg;
    engine::Ref<engine::UIButton> btnCancel;
    engine::Ref<engine::UIButton> btnConfirm;
};

}  // namespace game
