#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/IAnalytics.h"
#include "game/services/IPlacementAds.h"
#include "game/services/IUnitAds.h"

namespace platform {
class AnalyticsPlatform;
class PlacementAdNetwork;
class UnitAdNetwork;
}  // namespace platform

// The advertising and analytics module's wiring: component registration, the identifiers the
// networks issued, the local stand-ins behind the game's interfaces, and the request orders that the
// stage-result windows and the title use.
namespace game {

// Registers PlacementAdManager and UnitAdManager for content.
void RegisterAdsComponents();

// ---- configuration

// The identifiers the ad networks issued to the game, read from Settings/ads.json:
//   {"placement": {"android_game_id": "...", "ios_game_id": "..."},
//    "adUnit": {"interstitialAdUnitId": "...", "rewardedVideoAdUnitId": "...",
//               "testDeviceIds": ["...", "..."]}}
// A missing or malformed file, section or member is logged with the file and the member and left
// empty; a network given an empty identifier shows nothing, and the game runs on without its ads.
struct AdsSettings {
    std::string androidGameId;
    std::string iosGameId;
    std::string interstitialAdUnitId;
    std::string rewardedVideoAdUnitId;
    std::vector<std::string> testDeviceIds;
};
AdsSettings LoadAdsSettings();

// ---- request orders: the placement network first, the ad-unit network as the fallback

// Rewarded video for `rewardResult`; false when neither network had one ready (the ad-unit network
// then loads a new one), and the caller shows MSG_SYSTEM_AD_REQUEST_FAIL.
bool ShowRewardedVideo(std::function<void(bool)> rewardResult);
// Interstitial; the ad-unit network shows its own or requests one when it has none loaded.
void ShowInterstitial();

// ---- local stand-ins

// Without an argument the network is built with platform::AdNetworkOptions::Defaults().
std::unique_ptr<IPlacementAds> CreateStandInPlacementAds();
std::unique_ptr<IPlacementAds> CreateStandInPlacementAds(
    std::unique_ptr<platform::PlacementAdNetwork> network);
std::unique_ptr<IUnitAds> CreateStandInUnitAds();
std::unique_ptr<IUnitAds> CreateStandInUnitAds(std::unique_ptr<platform::UnitAdNetwork> network);
std::unique_ptr<IAnalytics> CreateStandInAnalytics(std::unique_ptr<platform::AnalyticsPlatform> platform);

// ---- analytics

// The process's analytics platform, installed at start-up (null until then: no analytics).
IAnalytics* Analytics();
void InstallAnalytics(std::unique_ptr<IAnalytics> analytics);

// The title's readiness check: starts it; on completion passes the status to `onStatus` (may be
// empty), then switches collection on when the status says available. Nothing waits for it; the
// completion arrives from `analytics.DispatchCallbacks()`.
void StartAnalytics(IAnalytics& analytics, std::function<void(IAnalytics::DependencyStatus)> onStatus);

}  // namespace game
