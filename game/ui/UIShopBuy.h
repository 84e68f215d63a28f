#pragma once
#include <optional>

#include "engine/scene/Ref.h"
#include "game/data/ItemData.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

// The confirmation of an item purchase for gems. The item is the one the shop entry left in
// User::BuyItem. Confirming pays, adds the item, saves at once and sends the saved profile to the cloud;
// when the cloud save cannot start (signed out of the game services) the purchase is undone completely
// and the undone state saved. Every outcome closes this window and tells the player with the inform
// window. A confirmation buys once, however often Confirm is clicked before the window closes; an
// automatic cloud save that fails is told as well.
class UIShopBuy : public UIWindow {
public:
    std::optional<ItemData> item;
    engine::Ref<engine::Label> labelMsg;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<engine::Button> btnConfirm;
    engine::Ref<engine::Sprite> spriteIcon;  // the item asked about
    engine::Ref<engine::Label> labelPrice;   // its price in gems, beside the gem

    using UIWindow::Show;
    void Show() override;
    void OnCancelButtonClicked();
    void OnConfirmButtonClicked();

protected:
    void OnWindowCreated() override;

private:
    bool isConfirmed_ = false;
};

}  // namespace game
