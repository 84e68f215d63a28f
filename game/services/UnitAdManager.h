#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/DontDestroy.h"
#include "game/services/IUnitAds.h"

namespace game {

// The game's side of the ad-unit network, the fallback when the placement network has nothing ready.
// Init preloads one interstitial and one rewarded video; after that the manager keeps them loaded: a
// closed interstitial is destroyed and replaced by a new request, an interstitial found not loaded is
// requested again, and the rewarded video is requested again whenever it closes or is found not
// loaded. The ad-unit identifiers and the test devices come from Settings/ads.json.
//
// Update delivers the network's events, so they arrive on a later frame than the show. RewardResult
// stays pending until a reward calls it (once, with true) or the next rewarded request replaces it; a
// video closed before its reward calls nothing.
class UnitAdManager : public DontDestroy<UnitAdManager> {
    // Declared first so that it outlives the ad objects it made.
    std::unique_ptr<IUnitAds> network_;

public:
    using RewardResultDelegate = std::function<void(bool)>;
    using NetworkFactory = std::function<std::unique_ptr<IUnitAds>()>;

    std::unique_ptr<IUnitAds::Interstitial> interstitialAd;  // none until requested
    IUnitAds::RewardedVideo* rewardVideoAd = nullptr;        // none until InitRewardAd
    RewardResultDelegate RewardResult;

    std::string interstitialAdUnitId;
    std::string rewardedVideoAdUnitId;
    std::vector<std::string> testDeviceIds;

    UnitAdManager() = default;
    UnitAdManager(const UnitAdManager&) = delete;  // owns its network and ad objects
    UnitAdManager& operator=(const UnitAdManager&) = delete;

    void Update() override;

    void Init();
    void RequestInterstitialAd();
    void InitRewardAd();
    void RequestRewardedVideoAd();
    void ShowInterstitialAd();
    bool ShowRewardedVideoAd(RewardResultDelegate rewardResult);

    void HandleOnInterstitialAdClosed();
    void HandleRewardedVideoRewarded();
    void HandleRewardedVideoClosed();

    // Built on first use together with the identifiers: the factory's network, or the local stand-in.
    IUnitAds& network();
    // The network the next instance builds; empty restores the stand-in.
    static void SetNetworkFactory(NetworkFactory factory);

private:
    IUnitAds::Request BuildRequest();
};

}  // namespace game
