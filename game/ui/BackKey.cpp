/*
 * Turns a press of the back key into the action that fits the window on top of the stack.
 * OnTopWindow finds that window and hands it to On, which sorts out help pages first and then
 * chooses by WindowType. Where a window has a handler of its own, the case casts to the window's
 * class and calls it, so the key and the button take the same path.
 */
#include "game/ui/BackKey.h"

#include "game/ui/TutorialPage.h"
#include "game/ui/UIAllClear.h"
#include "game/ui/UIAttendance.h"
#include "game/ui/UIClear.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIInform.h"
#include "game/ui/UIIntro.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRankUpReward.h"
#include "game/ui/UIReward.h"
#include "game/ui/UISet.h"
#include "game/ui/UISetControls.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIShopBuy.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/WindowActions.h"

namespace game {

namespace {
// Null when the window's real class does not match its WindowType; the case then does nothing, yet
// the key still counts as used.
template <class T>
T* As(UIWindow& w) {
    return dynamic_cast<T*>(&w);
}
}  // namespace

bool BackKey::OnTopWindow() {
    UIWindowManager* manager = UIWindowManager::Get();
    UIWindow* top = manager ? manager->TopOfStack() : nullptr;
    // Once a window is up the answer is true even if On does nothing with it, as for the
    // count-down.
    if (!top) return false;
    On(*top);
    return true;
}

void BackKey::On(UIWindow& w) {
    // Help pages close in one shared way, so they are sorted out before the choice by type.
    if (UIWindowManager::IsHelpPage(w.WindowType)) {
        TutorialPage::Close(w);
        return;
    }
    switch (w.WindowType) {
        case eUIWindowType::UIIntro:
            if (auto* intro = As<UIIntro>(w)) intro->CloseIntro();
            return;
        case eUIWindowType::UIAttendance:
            if (auto* attendance = As<UIAttendance>(w)) attendance->OnCloseButtonClicked();
            return;
        case eUIWindowType::UIShop:
            if (auto* shop = As<UIShop>(w)) shop->OnCloseButtonClicked();
            return;
        case eUIWindowType::UIShopBuy:
            if (auto* buy = As<UIShopBuy>(w)) buy->OnCancelButtonClicked();
            return;
        case eUIWindowType::UISet:
            if (auto* set = As<UISet>(w)) {
                // A key row waiting for its key stops waiting; the window stays.
                auto* controls = set->entity()->GetComponentInChildren<UISetControls>();
                // The controls may be missing, or have no row waiting; either way the key goes on
                // to close the window.
                if (controls && controls->CancelKeyCapture()) return;
                set->OnCloseButtonClicked();
            }
            return;
        case eUIWindowType::UIInform:
            if (auto* inform = As<UIInform>(w)) inform->OnCloseButtonClicked();
            return;
        case eUIWindowType::UIReward:
            if (auto* reward = As<UIReward>(w)) reward->OnCloseButtonClicked();
            return;
        case eUIWindowType::UIRankUpReward:
            if (auto* reward = As<UIRankUpReward>(w)) reward->OnCloseButtonClicked();
            return;
        case eUIWindowType::UIPause:
            if (auto* pause = As<UIPause>(w)) pause->OnPlayButtonClicked();
            return;
        case eUIWindowType::UIClear:
            if (auto* clear = As<UIClear>(w)) clear->OnLobbyButtonClicked();
            return;
        case eUIWindowType::UIGameOver:
            if (auto* over = As<UIGameOver>(w)) over->OnLobbyButtonClicked();
            return;
        case eUIWindowType::UIAllClear:
            if (auto* allClear = As<UIAllClear>(w)) allClear->OnRestartButtonClicked();
            return;
        case eUIWindowType::UILobby:
        case eUIWindowType::UITitle:
            WindowActions::AskToQuit();
            return;
        // Listed apart from the default so that the key leaves these open even if they are popups.
        case eUIWindowType::UICount:
        case eUIWindowType::UIWaiting:
            return;
        // A window without a case above that is no popup stays open, though the key is used up.
        default:
            // The message box and any other popup close; the message box answers Cancel.
            if (w.IsPopup) w.Close();
            return;
    }
}

}  // namespace game
