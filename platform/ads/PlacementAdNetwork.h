#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdNetworkOptions.h"
#include "platform/ads/AdPlayback.h"
#include "platform/ads/AdRandom.h"
#include "platform/ads/DeferredCallbacks.h"

namespace platform {

// The local placement-based video network. Once initialised with a game identifier it keeps one ad in
// stock by itself: a load takes options().loadDelay seconds of real time and fills with a chance of
// options().fillRate percent; a load without fill is retried after another delay, and a new load
// starts as soon as an ad begins to play. Any placement may show the ad in stock.
//
// Show plays the ad as an AdPlayback; its outcome (finished, skipped, or failed when nothing was ready
// or the show was made to fail) reaches the result callback on a later frame, from Pump, which the
// owner runs once a frame. Nothing is ever called back inside Show.
class PlacementAdNetwork {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    using ShowCallback = std::function<void(ShowResult)>;

    static constexpr const char* kName = "placement";

    explicit PlacementAdNetwork(AdNetworkOptions options = AdNetworkOptions::Defaults());

    // An empty game identifier is refused and leaves the network without ads.
    void Initialize(const std::string& gameId, bool testMode);
    bool initialized() const { return initialized_; }
    bool testMode() const { return testMode_; }

    bool IsReady(const std::string& placementId) const;
    // `callback` may be empty.
    void Show(const std::string& placementId, ShowCallback callback);

    // Advances the load and the ad on screen and delivers the callbacks that are due.
    void Pump();

    AdNetworkOptions& options() { return options_; }
    // The ad this network is playing, or null.
    const std::shared_ptr<AdPlayback>& playback() const { return playing_; }

private:
    void StartLoad();

    float DrawLength();

    AdNetworkOptions options_;
    AdRandom random_;
    bool initialized_ = false;
    bool testMode_ = false;
    bool loading_ = false;
    bool inStock_ = false;
    double loadDoneAt_ = 0;
    std::shared_ptr<AdPlayback> playing_;
    ShowCallback playingCallback_;
    DeferredCallbacks callbacks_;
};

}  // namespace platform
