#include "game/services/PlacementAdManager.h"

#include <utility>

#include "engine/resources/Reflect.h"
#include "game/services/AdsComponents.h"
#include "platform/ads/AdScreen.h"

namespace game {
namespace {

PlacementAdManager::NetworkFactory& Factory() {
    static PlacementAdManager::NetworkFactory factory;
    return factory;
}

}  // namespace

DESKRAID_COMPONENT(PlacementAdManager, engine::Component)

void PlacementAdManager::SetNetworkFactory(NetworkFactory factory) {
    Factory() = std::move(factory);
}

IPlacementAds& PlacementAdManager::network() {
    if (!network_) {
        if (Factory()) network_ = Factory()();
        if (!network_) network_ = CreateStandInPlacementAds();
    }
    return *network_;
}

void PlacementAdManager::OnAwake() {
    const AdsSettings settings = LoadAdsSettings();
    android_game_id = settings.androidGameId;
    ios_game_id = settings.iosGameId;
    network().Initialize(android_game_id, false);
    // The ads this network plays are drawn over the game.
    platform::AdScreen::Ensure();
}

void PlacementAdManager::Update() {
    network().DispatchCallbacks();
}

bool PlacementAdManager::ShowInterstitialAd() {
    if (!network().IsReady(interstitialAd)) return false;
    network().Show(interstitialAd, nullptr);
    return true;
}

bool PlacementAdManager::ShowRewardedAd(RewardResultDelegate rewardResult) {
    return ShowRewardedPlacement(rewardedVideoAd, std::move(rewardResult));
}

bool PlacementAdManager::ShowReplayedAd(RewardResultDelegate rewardResult) {
    return ShowRewardedPlacement(replayedVideoAd, std::move(rewardResult));
}

bool PlacementAdManager::ShowRewardedPlacement(const char* placement, RewardResultDelegate rewardResult) {
    RewardResult = std::move(rewardResult);
    if (!network().IsReady(placement)) return false;
    // The result reaches whatever callback is pending when it arrives, not the one of this request.
    network().Show(placement,
                   [self = engine::Ref<PlacementAdManager>(this)](IPlacementAds::ShowResult result) {
                       if (self) self->HandleShowResult(result);
                   });
    return true;
}

void PlacementAdManager::HandleShowResult(IPlacementAds::ShowResult result) {
    if (result != IPlacementAds::ShowResult::Finished || !RewardResult) return;
    // Cleared before the call, so a callback that asks for the next video keeps its own.
    RewardResultDelegate callback = std::move(RewardResult);
    RewardResult = nullptr;
    callback(true);
}

}  // namespace game
