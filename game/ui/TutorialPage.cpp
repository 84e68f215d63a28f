/*
 * Shared show, turn and close steps for help pages, which behave differently in the game scene and
 * elsewhere.
 */
#include "game/ui/TutorialPage.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Names.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"

namespace game {

namespace {
bool InGameScene() {
    return engine::SceneManager::ActiveScene().name == SceneNames::Game;
}
void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}
}  // namespace

void TutorialPage::Shown(UIWindow& page) {
    page.IsPopup = !InGameScene();
    // The qualified call bypasses virtual dispatch: a page whose own Show calls Shown would
    // otherwise recurse without end.
    page.UIWindow::Show();
    Play(eSoundType::Page);
}

void TutorialPage::Turn(UIWindow& page, eUIWindowType to) {
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager) return;
    manager->CloseWindow(page.WindowType);
    manager->ShowWindow(to);
}

void TutorialPage::Close(UIWindow& page) {
    UIWindowManager* manager = UIWindowManager::Get();
    // Without a manager nothing closes and no lobby opens, but the close sound below still plays.
    if (manager) {
        manager->CloseWindow(page.WindowType);
        if (InGameScene()) manager->ShowWindow(eUIWindowType::UILobby);
    }
    Play(eSoundType::Close);
}

}  // namespace game
