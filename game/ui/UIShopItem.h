#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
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
    engine::Ref<engine::UISprite> spriteIcon;
    engine::Ref<engine::UISprite> spriteMoneyType;
    engine::Ref<engine::UILabel> labelName;
    engine::Ref<engine::UILabel> labelDesc;
    engine::Ref<engine::UILabel> labelMoneyType;
    engine::Ref<engine::UILabel> labelPrice;
    engine::Ref<engine::UIButton> buttonBuy;

    void SetItem(const ItemData& item);
    void SetShop(const ShopData& shop);

    void OnBuyInGameButtonClicked();
    void OnExchangeInGameButtonClicked();
};

}  // namespace game
