/*
 * Forwards the steps that window handlers share to the window manager, sound, game services and
 * the profile. The managers are looked up at each call instead of being kept, and a missing one
 * just drops its part of the step.
 */
#include "game/ui/WindowActions.h"

#include <utility>

#include "engine/app/Application.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/profile/User.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/UIWindowManager.h"

namespace game::WindowActions {

void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

void ShowWindow(eUIWindowType type) {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(type);
}

void ShowWindow(eUIWindowType type, eUIWindowMsg msg) {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(type, msg);
}

// returnTo is passed on to the opened window's Show(eUIWindowType); this call does not open it.
void ShowWindow(eUIWindowType type, eUIWindowType returnTo) {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(type, returnTo);
}

void CloseWindow(eUIWindowType type) {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->CloseWindow(type);
}

// Without a services manager only the leaderboard is dropped; the click still sounds.
void OpenRank() {
    if (GameServicesManager* services = GameServicesManager::INSTANCE()) services->OpenLeaderboard();
    Play(eSoundType::Click);
}

void OpenMission() {
    if (GameServicesManager* services = GameServicesManager::INSTANCE()) services->OpenAchievements();
    Play(eSoundType::Click);
}

void WatchRewardedVideo(std::function<void(bool)> reward) {
    // The callback is moved away here, so it must not be used below, even when the request was
    // refused.
    if (game::ShowRewardedVideo(std::move(reward))) return;
    ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_AD_REQUEST_FAIL);
}

// Returns without waiting for the answer; saving and quitting happen later in the callback.
void AskToQuit() {
    MESSAGE::Show(eMessageType::OKCancel, STRING::GET("text_ui_msg_game_quit", "{0}"),
                  [](eMessageResultType result) {
                      if (result != eMessageResultType::OK) return;
                      // Saving comes before Quit. Without a user the game still quits.
                      if (User* user = User::INSTANCE()) user->SaveData();
                      engine::Application::Quit();
                  });
}

}  // namespace game::WindowActions
