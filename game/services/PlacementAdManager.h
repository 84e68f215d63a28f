#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/foundation/DontDestroy.h"
#include "game/services/IPlacementAds.h"

namespace game {

// The game's side of the placement-based video network, asked first for every ad. Creating the
// singleton initialises the network with the game identifier from Settings/ads.json. Update delivers
// the network's callbacks, so results arrive on a later frame than the show.
//
// A rewarded show stores its callback in RewardResult, where it stays pending until a finished show
// calls it (once, with true) or the next rewarded request replaces it; skipped and failed shows call
// nothing.
class PlacementAdManager : public DontDestroy<PlacementAdManager> {
public:
    using RewardResultDelegate = std::function<void(bool)>;
    using NetworkFactory = std::function<std::unique_ptr<IPlacementAds>()>;

    static constexpr const char* interstitialAd = "video";
    static constexpr const char* rewardedVideoAd = "rewardedVideo";
    static constexpr const char* replayedVideoAd = "replayedVideo";

    // The network's game identifiers for the two phone platforms; the android one is used.
    std::string android_game_id;
    std::string ios_game_id;
    RewardResultDelegate RewardResult;

    PlacementAdManager() = default;
    PlacementAdManager(const PlacementAdManager&) = delete;  // owns its network
    PlacementAdManager& operator=(const PlacementAdManager&) = delete;

    void OnAwake() override;
    void Update() override;

    bool ShowInterstitialAd();
    bool ShowRewardedAd(RewardResultDelegate rewardResult);
    bool ShowReplayedAd(RewardResultDelegate rewardResult);
    void HandleShowResult(IPlacementAds::ShowResult result);

    // Built on first use: the factory's network, or the local stand-in.
    IPlacementAds& network();
    // The network the next instance builds; empty restores the stand-in.
    static void SetNetworkFactory(NetworkFactory factory);

private:
    bool ShowRewardedPlacement(const char* placement, RewardResultDelegate rewardResult);

    std::unique_ptr<IPlacementAds> network_;
};

}  // namespace game
