#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

struct ItemData;
struct ShopData;

// One entry of a shop list. An item entry opens the purchase confirmation when the gems cover the price
// and the item is not owned yet; an exchange entry pays game money for gems at once. Every refusal is
// told with the inform window and changes nothing.
class UIShopItem : public engine::Component {
public:
    int32_t itemIndex = 0;
    int32_t itemPrice = 0;
    int32_t itemValue = 0;
    engine::Ref<engine::Sprite> spriteIcon;
    engine::Ref<engine::Sprite> spriteMoneyType;
    engine::Ref<engine::Label> labelName;
    engine::Ref<engine::Label> labelDesc;
    engine::Ref<engine::Label> labelMoneyType;
    engine::Ref<engine::Label> labelPrice;
    engine::Ref<engine::Button> buttonBuy;
    engine::Ref<engine::Sprite> spriteOwned;  // on an item the player has: shown while he has it

    void SetItem(const ItemData& item);
    void SetShop(const ShopData& shop);

    void OnBuyInGameButtonClicked();
    void OnExchangeInGameButtonClicked();

    // The owned mark follows the profile, so a purchase marks its card at once.
    void Update() override;

private:
    bool isItem_ = false;
};

}  // namespace game
