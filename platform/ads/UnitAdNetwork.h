#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworkOptions.h"
#include "platform/ads/AdPlayback.h"

namespace platform {

// The local ad-unit network: ads are loaded ahead, one per ad object, and shown once loaded.
// Interstitial objects are created per ad unit; the rewarded video is one object of the network's own,
// loaded for an ad unit at each load. A load takes options().loadDelay seconds of real time and fills
// with a chance of options().fillRate percent; without fill the object stays unloaded until it is
// loaded again. Showing plays the ad as an AdPlayback and uses it up.
//
// Events run on a later frame than the one the ad ended in, from Pump, which the owner runs once a
// frame; never inside a call. A rewarded video watched to the end raises "rewarded" and then
// "closed"; a skipped ad only "closed"; a show that fails (options().failNextShow) raises
// "failed to show" and nothing else. Events of a destroyed interstitial are dropped, so a handler may
// destroy its own object. Ad objects may outlive the network.
class UnitAdNetwork {
public:
    static constexpr const char* kName = "ad unit";

    struct Request {
        std::vector<std::string> testDevices;
    };
    struct Slot;
    class Core;

    class Interstitial {
    public:
        ~Interstitial();
        Interstitial(const Interstitial&) = delete;
        Interstitial& operator=(const Interstitial&) = delete;

        const std::string& adUnitId() const;
        void LoadAd(const Request& request);
        bool IsLoaded() const;
        void Show();
        // Releases the ad; its pending events are dropped. The destructor does the same.
        void Destroy();
        void SetOnAdClosed(std::function<void()> handler);
        void SetOnAdFailedToShow(std::function<void()> handler);

    private:
        friend class UnitAdNetwork;
        Interstitial(std::shared_ptr<Core> core, std::shared_ptr<Slot> slot);
        std::shared_ptr<Core> core_;
        std::shared_ptr<Slot> slot_;
    };

    class RewardedVideo {
    public:
        RewardedVideo(const RewardedVideo&) = delete;
        RewardedVideo& operator=(const RewardedVideo&) = delete;

        void LoadAd(const Request& request, const std::string& adUnitId);
        bool IsLoaded() const;
        void Show();
        void SetOnAdRewarded(std::function<void()> handler);
        void SetOnAdClosed(std::function<void()> handler);
        void SetOnAdFailedToShow(std::function<void()> handler);

    private:
        friend class UnitAdNetwork;
        RewardedVideo(std::shared_ptr<Core> core, std::shared_ptr<Slot> slot);
        std::shared_ptr<Core> core_;
        std::shared_ptr<Slot> slot_;
    };

    explicit UnitAdNetwork(AdNetworkOptions options = AdNetworkOptions::Defaults());
    ~UnitAdNetwork();
    UnitAdNetwork(const UnitAdNetwork&) = delete;
    UnitAdNetwork& operator=(const UnitAdNetwork&) = delete;

    std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId);
    // The stand-in has no device of its own, so test devices change nothing in what it serves.
    Request BuildRequest(std::vector<std::string> testDevices) const;
    RewardedVideo& rewardedVideo() { return *rewardedVideo_; }

    // Advances loads and the ads on screen and delivers the events that are due.
    void Pump();

    AdNetworkOptions& options();
    // Loads started so far, of any object.
    int loadCount() const;

private:
    std::shared_ptr<Core> core_;
    std::unique_ptr<RewardedVideo> rewardedVideo_;
};

}  // namespace platform
