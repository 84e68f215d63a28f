#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// What the game asks of the ad-unit network: interstitial objects per ad unit and the network's one
// rewarded-video object, each loaded ahead with a request and shown once loaded. Event handlers run on
// the main loop from DispatchCallbacks, which UnitAdManager runs once a frame, after the ad, never
// inside a call; a handler may destroy its own interstitial.
class IUnitAds {
public:
    struct Request {
        std::vector<std::string> testDevices;
    };

    class Interstitial {
    public:
        virtual ~Interstitial() = default;
        virtual void LoadAd(const Request& request) = 0;
        virtual bool IsLoaded() = 0;
        virtual void Show() = 0;
        virtual void Destroy() = 0;
        virtual void SetOnAdClosed(std::function<void()> handler) = 0;
    };

    class RewardedVideo {
    public:
        virtual ~RewardedVideo() = default;
        virtual void LoadAd(const Request& request, const std::string& adUnitId) = 0;
        virtual bool IsLoaded() = 0;
        virtual void Show() = 0;
        virtual void SetOnAdRewarded(std::function<void()> handler) = 0;
        virtual void SetOnAdClosed(std::function<void()> handler) = 0;
    };

    virtual ~IUnitAds() = default;

    virtual std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual Request BuildRequest(const std::vector<std::string>& testDevices) = 0;
    // The network's own rewarded-video object; it lives as long as the network.
    virtual RewardedVideo& rewardedVideo() = 0;
    virtual void DispatchCallbacks() = 0;
};

}  // namespace game
