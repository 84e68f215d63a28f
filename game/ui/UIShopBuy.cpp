#include "game/ui/UIShopBuy.h"

#include <algorithm>
#include <string>

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/STRING.h"
#include "game/foundation/Format.h"
#include "game/profile/User.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UIShopBuy, UIWindow, DESKRAID_FIELD(labelMsg), DESKRAID_FIELD(btnCancel),
                   DESKRAID_FIELD(btnConfirm), DESKRAID_FIELD(spriteIcon), DESKRAID_FIELD(labelPrice))
DESKRAID_METHOD(UIShopBuy, OnCancelButtonClicked);
DESKRAID_METHOD(UIShopBuy, OnConfirmButtonClicked);

namespace {
void Finish(eUIWindowMsg msg) {
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager) return;
    manager->CloseWindow(eUIWindowType::UIShopBuy);
    manager->ShowWindow(eUIWindowType::UIInform, msg);
    // The balances on the shop follow every outcome.
    if (UIShop* shop = manager->FindWindow<UIShop>()) shop->RefreshMoney();
}
// The purchase saves to the cloud by itself, over any copy saved there by hand, which its notice says;
// when that save fails the player is told, since the cloud then holds an older profile.
void AfterAutomaticCloudSave() {
    GameServicesManager* services = GameServicesManager::INSTANCE();
    if (!services || services->IsSuccess_CD()) return;
    if (UIWindowManager* manager = UIWindowManager::Get())
        manager->ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_CLOUD_AUTO_SAVE_ERR);
}

}  // namespace

void UIShopBuy::OnWindowCreated() {
    engine::Ref<UIShopBuy> self(this);
    if (btnCancel)
        engine::MethodCall::Add(btnCancel->onClick, [self] {
            if (self) self->OnCancelButtonClicked();
        });
    if (btnConfirm)
        engine::MethodCall::Add(btnConfirm->onClick, [self] {
            if (self) self->OnConfirmButtonClicked();
        });
}

void UIShopBuy::Show() {
    UIWindow::Show();
    isConfirmed_ = false;
    User* user = User::INSTANCE();
    const ItemData* row = user ? ITEMDATA::GetData(user->BuyItem) : nullptr;
    if (!row) {
        item.reset();
        if (UIWindowManager* manager = UIWindowManager::Get()) {
            manager->CloseWindow(eUIWindowType::UIShopBuy);
            manager->ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_ERR);
        }
        return;
    }
    item = *row;
    if (spriteIcon) spriteIcon->spriteName = row->Icon;
    // Grouped as on the item's card, so the question names the price the player clicked.
    if (labelPrice) labelPrice->text = Format::Grouped(row->Price);
    if (labelMsg)
        labelMsg->text =
            // The item's name in a light red and the question in white: both read on the window's dark
            // ground (red and black together read on no ground at all).
            Format::Apply("[FF8A80]{0}[-][FFFFFF]\n\n{1}[-]",
                          {STRING::GET(row->Name, "{0}"), STRING::GET("text_ui_msg_shop_buy", "{0}")});
}

void UIShopBuy::OnCancelButtonClicked() {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->CloseWindow(eUIWindowType::UIShopBuy);
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::Close);
}

void UIShopBuy::OnConfirmButtonClicked() {
    // One purchase per confirmation: a second click of a double click finds it answered.
    if (isConfirmed_) return;
    isConfirmed_ = true;
    User* user = User::INSTANCE();
    if (!user || user->BuyItem == 0) return Finish(eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_ERR);
    const auto& items = user->Info.ItemList;
    if (std::find(items.begin(), items.end(), user->BuyItem) != items.end())
        return Finish(eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM);
    // The row of the item chosen now, whatever the window showed last.
    const ItemData* row = ITEMDATA::GetData(user->BuyItem);
    if (!row) return Finish(eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_ERR);
    if (!user->SubCash(row->Price)) return Finish(eUIWindowMsg::MSG_SYSTEM_SHOP_NO_CASH);
    user->AddItem(row->Index);
    const std::string saved = user->SaveData();
    GameServicesManager* services = GameServicesManager::INSTANCE();
    const bool started = services && !saved.empty() && services->SaveToCloud(saved, AfterAutomaticCloudSave);
    if (started) {
        user->SetAchievement(eAchievementType::ACHIEVEMENT_PAY_COUNT, 1);
        return Finish(eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_OK);
    }
    user->DeleteItem(row->Index);
    user->AddCash(row->Price);
    user->SaveData();
    Finish(eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_ERR);
}

}  // namespace game
