/*
 * Keeps ads loaded ahead and turns the network's events into the next request. Init and the show
 * methods start requests, Update pumps the events, and each closing event leads back into a
 * request method, so the cycle feeds itself for as long as Update runs. All of it goes through
 * network(), which fills in the ad-unit identifiers and test devices before it builds the network.
 * RewardResult is the state shared between a rewarded show and its later event.
 */
#include "game/services/UnitAdManager.h"

#include <utility>

#include "engine/resources/Reflect.h"
#include "game/services/AdsComponents.h"
#include "platform/ads/AdScreen.h"

namespace game {
namespace {

UnitAdManager::NetworkFactory& Factory() {
    static UnitAdManager::NetworkFactory factory;
    return factory;
}

}  // namespace

DESKRAID_COMPONENT(UnitAdManager, engine::Component)

void UnitAdManager::SetNetworkFactory(NetworkFactory factory) {
    Factory() = std::move(factory);
}

IUnitAds& UnitAdManager::network() {
    if (!network_) {
        const AdsSettings settings = LoadAdsSettings();
        interstitialAdUnitId = settings.interstitialAdUnitId;
        rewardedVideoAdUnitId = settings.rewardedVideoAdUnitId;
        testDeviceIds = settings.testDeviceIds;
        if (Factory()) network_ = Factory()();
        if (!network_) network_ = CreateStandInUnitAds();
    }
    return *network_;
}

void UnitAdManager::Update() {
    network().DispatchCallbacks();
}

void UnitAdManager::Init() {
    platform::AdScreen::Ensure();
    if (!interstitialAd) RequestInterstitialAd();
    if (!rewardVideoAd) InitRewardAd();
}

IUnitAds::Request UnitAdManager::BuildRequest() {
    return network().BuildRequest(testDeviceIds);
}

void UnitAdManager::RequestInterstitialAd() {
    // Fetched first, because the first network() call is what fills interstitialAdUnitId.
    IUnitAds& ads = network();
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = ads.CreateInterstitial(interstitialAdUnitId);
    if (interstitialAd) interstitialAd->LoadAd(BuildRequest());
}

void UnitAdManager::InitRewardAd() {
    // Set before the request at the end, so RequestRewardedVideoAd does not come back here a
    // second time.
    rewardVideoAd = &network().rewardedVideo();
    engine::Ref<UnitAdManager> self(this);
    rewardVideoAd->SetOnAdRewarded([self] {
        if (self) self->HandleRewardedVideoRewarded();
    });
    rewardVideoAd->SetOnAdClosed([self] {
        if (self) self->HandleRewardedVideoClosed();
    });
    RequestRewardedVideoAd();
}

void UnitAdManager::RequestRewardedVideoAd() {
    if (!rewardVideoAd) {
        InitRewardAd();  // subscribes, then comes back here
        return;
    }
    rewardVideoAd->LoadAd(BuildRequest(), rewardedVideoAdUnitId);
}

void UnitAdManager::ShowInterstitialAd() {
    if (!interstitialAd || !interstitialAd->IsLoaded()) {
        RequestInterstitialAd();
        return;
    }
    interstitialAd->SetOnAdClosed([self = engine::Ref<UnitAdManager>(this)] {
        if (self) self->HandleOnInterstitialAdClosed();
    });
    interstitialAd->Show();
}

void UnitAdManager::HandleOnInterstitialAdClosed() {
    // Runs inside the closed ad's own handler; the network allows destroying it here.
    if (interstitialAd) interstitialAd->Destroy();
    // Emptied first, otherwise RequestInterstitialAd would call Destroy on the same ad again.
    interstitialAd.reset();
    RequestInterstitialAd();
}

bool UnitAdManager::ShowRewardedVideoAd(RewardResultDelegate rewardResult) {
    // Stored before the loaded check, so the callback stays pending even when this returns false.
    RewardResult = std::move(rewardResult);
    if (rewardVideoAd && rewardVideoAd->IsLoaded()) {
        rewardVideoAd->Show();
        return true;
    }
    RequestRewardedVideoAd();
    return false;
}

void UnitAdManager::HandleRewardedVideoRewarded() {
    if (!RewardResult) return;
    // Cleared before the call, so a callback that asks for the next video keeps its own.
    RewardResultDelegate callback = std::move(RewardResult);
    // A moved-from std::function has no specified content, hence the explicit null.
    RewardResult = nullptr;
    callback(true);
}

void UnitAdManager::HandleRewardedVideoClosed() {
    RequestRewardedVideoAd();
}

}  // namespace game
