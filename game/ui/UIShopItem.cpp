/*
 * Runs one entry of the shop, which offers either an item for gems or gems for game money. SetItem
 * or SetShop fills the entry and decides which handler its button calls, and isItem_ keeps that
 * choice for Update. Buying an item takes no payment here: it leaves the index in the shared
 * User::BuyItem and opens UIShopBuy, which does the rest. An exchange is carried out at once.
 */
#include "game/ui/UIShopItem.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Sprite.h"
#include "game/data/ItemData.h"
#include "game/data/STRING.h"
#include "game/data/ShopData.h"
#include "game/foundation/Format.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIWindowData.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UIShopItem, engine::Component, DESKRAID_FIELD(itemIndex), DESKRAID_FIELD(itemPrice),
                   DESKRAID_FIELD(itemValue), DESKRAID_FIELD(spriteIcon), DESKRAID_FIELD(spriteMoneyType),
                   DESKRAID_FIELD(labelName), DESKRAID_FIELD(labelDesc), DESKRAID_FIELD(labelMoneyType),
                   DESKRAID_FIELD(labelPrice), DESKRAID_FIELD(buttonBuy), DESKRAID_FIELD(spriteOwned))
DESKRAID_METHOD(UIShopItem, OnBuyInGameButtonClicked);
DESKRAID_METHOD(UIShopItem, OnExchangeInGameButtonClicked);

namespace {
void Inform(eUIWindowMsg msg) {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UIInform, msg);
}

// The confirmation or the notice of an earlier click is still up: a click that reaches an entry now
// came in the same moment as that one (a double click) and belongs to the request already made.
bool IsAnswerPending() {
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager) return false;
    for (const UIWindowData& data : manager->DataList) {
        if (data.WindowType != eUIWindowType::UIShopBuy && data.WindowType != eUIWindowType::UIInform)
            continue;
        // A window not created yet has no instance and cannot be showing.
        if (!data.Instance) continue;
        if (const UIWindow* window = data.Instance->GetComponent<UIWindow>(); window && window->IsShow())
            return true;
    }
    return false;
}
}  // namespace

void UIShopItem::SetItem(const ItemData& item) {
    isItem_ = true;
    itemIndex = item.Index;
    itemPrice = item.Price;
    if (spriteIcon) spriteIcon->spriteName = item.Icon;
    if (labelName) labelName->text = STRING::GET(item.Name, "{0}");
    if (labelDesc) labelDesc->text = STRING::GET(item.Description, "{0}");
    if (labelPrice) labelPrice->text = Format::Grouped(item.Price);
    // An item's price is marked with the sprite, so the label that could stand in its place is
    // hidden.
    Util::SetActive(spriteMoneyType.Get(), true);
    Util::SetActive(labelMoneyType.Get(), false);
    if (!buttonBuy) return;
    // The click holds a Ref and tests it, so a click after the entry is gone does nothing.
    engine::Ref<UIShopItem> self(this);
    engine::MethodCall::Set(buttonBuy->onClick, [self] {
        if (self) self->OnBuyInGameButtonClicked();
    });
}

// The price here is in game money and itemValue is the number of gems it brings; SetItem leaves
// itemValue alone, as buying an item does not use it.
void UIShopItem::SetShop(const ShopData& shop) {
    isItem_ = false;
    itemIndex = shop.Index;
    itemPrice = shop.Price;
    itemValue = shop.Value;
    if (spriteIcon) spriteIcon->spriteName = shop.Icon;
    if (labelName) labelName->text = STRING::GET(shop.Name, "{0}");
    if (labelDesc) labelDesc->text = STRING::GET(shop.Description, "{0}");
    if (labelPrice) labelPrice->text = Util::GetGameMoneyString(shop.Price);
    if (!buttonBuy) return;
    engine::Ref<UIShopItem> self(this);
    engine::MethodCall::Set(buttonBuy->onClick, [self] {
        if (self) self->OnExchangeInGameButtonClicked();
    });
}

void UIShopItem::Update() {
    const User* user = User::INSTANCE();
    bool owned = false;
    // Only item entries are looked up. A shop entry's index comes from ShopData, and the same
    // number in ItemList would mean some other item.
    if (isItem_ && user) {
        const auto& items = user->Info.ItemList;
        owned = std::find(items.begin(), items.end(), itemIndex) != items.end();
    }
    // Set every frame, so the mark follows a purchase, or one that was undone, without anyone
    // telling the entry.
    Util::SetActive(spriteOwned.Get(), owned);
}

void UIShopItem::OnBuyInGameButtonClicked() {
    User* user = User::INSTANCE();
    if (!user || IsAnswerPending()) return;
    const auto& items = user->Info.ItemList;
    // Ownership is tested before the balance, so an owner with too few gems hears that the item is
    // owned. The exact price is enough: with a price of 300, a balance of 300 opens the
    // confirmation and 299 gives the notice.
    if (std::find(items.begin(), items.end(), itemIndex) != items.end()) {
        Inform(eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM);
    } else if (user->Info.Cash >= itemPrice) {
        // Must be set before the window is shown, since UIShopBuy::Show reads it to find the item.
        user->BuyItem = itemIndex;
        if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UIShopBuy);
    } else {
        Inform(eUIWindowMsg::MSG_SYSTEM_SHOP_NO_CASH);
    }
}

void UIShopItem::OnExchangeInGameButtonClicked() {
    User* user = User::INSTANCE();
    if (!user || IsAnswerPending()) return;
    // Compared in 64 bits, the width used for game money. With 1200 in hand, a price of 1000 and a
    // value of 5, the player ends with 200 and 5 more gems.
    if (user->Info.GameMoney >= static_cast<int64_t>(itemPrice)) {
        user->SubGameMoney(itemPrice);
        user->AddCash(itemValue);
        // The shop's labels change only when RefreshMoney runs, so it is called after both
        // balances are updated.
        if (UIWindowManager* manager = UIWindowManager::Get())
            if (UIShop* shop = manager->FindWindow<UIShop>()) shop->RefreshMoney();
        Inform(eUIWindowMsg::MSG_SYSTEM_SHOP_EXCHANGE_OK);
    } else {
        Inform(eUIWindowMsg::MSG_SYSTEM_SHOP_NO_GAMEMONEY);
    }
}

}  // namespace game
