#pragma once
#include <functional>

#include "game/foundation/AudioEnums.h"
#include "game/foundation/UiEnums.h"

namespace game {

// The few steps that the windows of play share, so each window's handlers read like their design.
namespace WindowActions {

void Play(eSoundType type);
void ShowWindow(eUIWindowType type);
void ShowWindow(eUIWindowType type, eUIWindowMsg msg);
void ShowWindow(eUIWindowType type, eUIWindowType returnTo);
void CloseWindow(eUIWindowType type);

// Rank and mission buttons: a sign-in is started when signed out (not awaited), the platform's screen
// is requested at once, then the click sounds.
void OpenRank();
void OpenMission();

// The placement network first, then the ad-unit network; with neither ready the ad-request notice.
// `reward` runs once, only for a video watched to the end.
void WatchRewardedVideo(std::function<void(bool)> reward);

// The quit question; OK saves the profile first (nothing of the run is lost with the process), then quits.
void AskToQuit();

}  // namespace WindowActions

}  // namespace game
