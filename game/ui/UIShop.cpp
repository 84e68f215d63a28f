#include "game/ui/UIShop.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Format.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"
#include "game/ui/UIShopList.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UIShop, UIWindow, DESKRAID_FIELD(type), DESKRAID_FIELD(labelGameMoney),
                   DESKRAID_FIELD(labelGem), DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UIShop, OnCloseButtonClicked);
DESKRAID_METHOD(UIShop, OnChangeToggle);
DESKRAID_METHOD(UIShop, RefreshMoney);

void UIShop::OnWindowCreated() {
    engine::Ref<UIShop> self(this);
    if (buttonClose)
        engine::MethodCall::Add(buttonClose->onClick, [self] {
            if (self) self->OnCloseButtonClicked();
        });
}

void UIShop::Show() {
    UIWindow::Show();
    // Opened from the HUD it has no window to go back to: closing it uncovers whatever lies beneath
    // (an older return window would show the lobby over a running stage).
    type = eUIWindowType::Count;
    RefreshMoney();
}

void UIShop::Show(eUIWindowType windowType) {
    UIWindow::Show(windowType);
    type = windowType;
    RefreshMoney();
}

void UIShop::RefreshMoney() {
    const UserInfo& info = USER::INFO();
    if (labelGameMoney) labelGameMoney->text = Util::GetGameMoneyString(info.GameMoney);
    if (labelGem) labelGem->text = Format::Grouped(info.Cash);
}

void UIShop::OnCloseButtonClicked() {
    if (UIWindowManager* manager = UIWindowManager::Get()) {
        // The shop closes before the recorded window opens; type still holds the lobby if no
        // opening ever set it.
        manager->CloseWindow(eUIWindowType::UIShop);
        manager->ShowWindow(type);
    }
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::Click);
}

void UIShop::OnChangeToggle() {
    for (UIShopList* list : GetComponentsInChildren<UIShopList>(true))
        if (list->tab) Util::SetActive(list->entity(), list->tab->value);
    // A tab change runs this for the tab turned on and for the one turned off; one click is heard.
    const engine::Toggle* changed = engine::Toggle::current.Get();
    if (changed && !changed->value) return;
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::Click);
}

}  // namespace game
