/*
 * Turns a message code into a notice: Show passes the code to the base window, uses its enumerator
 * name as the text key and lets IsDone pick the sound. The close button goes through the window
 * manager, which closes the notice by its type.
 */
#include "game/ui/UIInform.h"

#include <string>

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/EnumReflection.h"
#include "game/ui/UIWindowManager.h"

namespace game {

namespace {
// Notices that report something done; every other notice reports a refusal or a failure.
bool IsDone(eUIWindowMsg msg) {
    switch (msg) {
        case eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_OK:
        case eUIWindowMsg::MSG_SYSTEM_SHOP_EXCHANGE_OK:
        case eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE_OK:
        case eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_OK:
            return true;
        // A new code lands here and gets the error sound, so a new success code must be added to
        // the cases above.
        default:
            return false;
    }
}
}  // namespace

DESKRAID_COMPONENT(UIInform, UIWindow, DESKRAID_FIELD(buttonClose), DESKRAID_FIELD(labelMsg))
DESKRAID_METHOD(UIInform, OnCloseButtonClicked);

void UIInform::OnWindowCreated() {
    // The click handler holds the window by a reference and tests it, so a call after the window
    // is gone does nothing.
    engine::Ref<UIInform> self(this);
    if (buttonClose)
        engine::MethodCall::Add(buttonClose->onClick, [self] {
            if (self) self->OnCloseButtonClicked();
        });
}

void UIInform::Show(eUIWindowMsg msg) {
    UIWindow::Show(msg);
    // Renaming an enumerator changes its key, so the text entry must be renamed with it.
    if (labelMsg) labelMsg->text = STRING::GET(EnumName(msg), "{0}");
    if (SoundManager* sound = SoundManager::INSTANCE())
        sound->PlaySound(IsDone(msg) ? eSoundType::InformOK : eSoundType::InformError);
}

void UIInform::OnCloseButtonClicked() {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->CloseWindow(eUIWindowType::UIInform);
}

}  // namespace game
