#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace game {

// What the game asks of the placement-based video network: ads are shown by placement name.
// Its callbacks arrive on the main loop from DispatchCallbacks, which PlacementAdManager runs once a
// frame, and never inside the call that caused them.
class IPlacementAds {
public:
    enum class ShowResult : int32_t { Failed, Skipped, Finished };
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~IPlacementAds() = default;

    // Ads become available some time later.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // True when an ad can be shown now.
    virtual bool IsReady(const std::string& placementId) = 0;
    // Plays the ad; `resultCallback` (may be empty) receives finished, skipped or failed.
    virtual void Show(const std::string& placementId, ResultCallback resultCallback) = 0;
    virtual void DispatchCallbacks() = 0;
};

}  // namespace game
