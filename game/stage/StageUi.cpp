/*
 * Routes window and HUD calls from stage play either to one installed listener or to the live UI.
 * The forwarding calls ask for the listener first and return there, so while one is set they touch
 * no window, top bar or tooltip. FindTopBar is the exception: it searches the scene either way.
 */
#include "game/stage/StageUi.h"

#include "engine/scene/SceneManager.h"
#include "game/ui/UISLTooltip.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindowManager.h"

namespace game {

namespace {
// Shared by the forwarding calls and kept until replaced, so it must be cleared before the
// listener is destroyed.
StageUi::Listener* listener = nullptr;
}  // namespace

void StageUi::SetListenerForTesting(Listener* l) {
    listener = l;
}

void StageUi::ShowWindow(eUIWindowType type) {
    if (listener) return listener->ShowWindow(type);
    if (UIWindowManager* manager = UIWindowManager::INSTANCE()) manager->ShowWindow(type);
}

void StageUi::CloseWindow(eUIWindowType type) {
    if (listener) return listener->CloseWindow(type);
    if (UIWindowManager* manager = UIWindowManager::INSTANCE()) manager->CloseWindow(type);
}

UITopBar* StageUi::FindTopBar() {
    return engine::FindFirst<UITopBar>();
}

void StageUi::RemainTime(UITopBar* topBar, float time) {
    // The listener comes before the null test, so it hears the call even without a top bar.
    if (listener) return listener->RemainTime(time);
    if (topBar) topBar->RemainTime(time);
}

void StageUi::ShowFingerPoint(UITopBar* topBar) {
    if (listener) return listener->ShowFingerPoint();
    if (topBar) topBar->ShowFingerPoint();
}

void StageUi::ShowEventBoard(UITopBar* topBar) {
    if (listener) return listener->ShowEventBoard();
    if (topBar) topBar->ShowEventBoard();
}

void StageUi::EventAddCount(UITopBar* topBar) {
    if (listener) return listener->EventAddCount();
    if (topBar) topBar->EventAddCount();
}

void StageUi::HideTooltip() {
    if (listener) return listener->HideTooltip();
    if (UISLTooltip* tooltip = UISLTooltip::Instance()) tooltip->SetActive(false);
}

}  // namespace game
