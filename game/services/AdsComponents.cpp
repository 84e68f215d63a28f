/*
 * Connects the game to two ad networks and to analytics. Ad identifiers come from a JSON settings
 * file, where a fault is logged and leaves the affected values unset instead of stopping the game.
 * Requests to show an ad go to the placement manager first and to the unit manager only when the
 * first is absent or declines. Adapter classes put the platform networks behind the game's own
 * interfaces, converting requests and result codes on the way and forwarding DispatchCallbacks to
 * the platform's Pump. Analytics is one installed object shared by the process; its collection is
 * switched on only after the dependency check reports Available.
 */
#include "game/services/AdsComponents.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Reflect.h"
#include "game/services/PlacementAdManager.h"
#include "game/services/UnitAdManager.h"
#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/UnitAdNetwork.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace game {

void RegisterAdsComponents() {
    DESKRAID_REGISTER(PlacementAdManager);
    DESKRAID_REGISTER(UnitAdManager);
}

// ---- configuration

namespace {

constexpr std::string_view kSettingsFile = "Settings/ads.json";

// Reads members by kind, logs each one that is missing or wrong and goes on with an empty value,
// so a bad member costs only itself. The pointer from Section points into `doc`, which must stay
// alive and unchanged while it is used.
class SettingsReader {
public:
    explicit SettingsReader(std::string file) : file_(std::move(file)) {}

    const nlohmann::json* Section(const nlohmann::json& doc, const char* name) const {
        const auto it = doc.find(name);
        if (it != doc.end() && it->is_object()) return &*it;
        engine::Log::Error("{}: section \"{}\" is {}", file_, name,
                           it == doc.end() ? "missing" : "not an object");
        return nullptr;
    }

    std::string String(const nlohmann::json* section, const char* sectionName, const char* member) const {
        // Section has already logged why there is no section, so its members are not reported
        // again one by one.
        if (!section) return {};
        const auto it = section->find(member);
        if (it != section->end() && it->is_string()) return it->get<std::string>();
        engine::Log::Error("{}: member \"{}.{}\" is {}", file_, sectionName, member,
                           it == section->end() ? "missing" : "not a string");
        return {};
    }

    std::vector<std::string> Strings(const nlohmann::json* section, const char* sectionName,
                                     const char* member) const {
        std::vector<std::string> values;
        if (!section) return values;
        const auto it = section->find(member);
        if (it == section->end() || !it->is_array()) {
            engine::Log::Error("{}: member \"{}.{}\" is {}", file_, sectionName, member,
                               it == section->end() ? "missing" : "not an array of strings");
            return values;
        }
        // A skipped entry leaves no gap: ["a", 5, "b"] gives {"a", "b"} and logs index 1, so
        // positions in the result can differ from those in the file.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& value = (*it)[i];
            if (value.is_string())
                values.push_back(value.get<std::string>());
            else
                engine::Log::Error("{}: member \"{}.{}[{}]\" is not a string; skipped", file_, sectionName,
                                   member, i);
        }
        return values;
    }

private:
    std::string file_;
};

}  // namespace

AdsSettings LoadAdsSettings() {
    AdsSettings settings;
    const auto located = engine::Assets::Locate(kSettingsFile);
    if (!located) {
        engine::Log::Error("{}: not found under the asset roots; the ad networks get no identifiers",
                           kSettingsFile);
        return settings;
    }
    const std::string file = located->string();
    std::ifstream in(*located, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened, which leaves `in` failed from the start. An empty
    // file passes, since the failed insertion marks `text` and not `in`; the parser then reports
    // it as invalid JSON.
    if (!in) {
        engine::Log::Error("{}: cannot be read; the ad networks get no identifiers", file);
        return settings;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("{}: not valid JSON ({}); the ad networks get no identifiers", file, e.what());
        return settings;
    }
    // Valid JSON may still be an array or a bare number, which has no named sections to look up.
    if (!doc.is_object()) {
        engine::Log::Error("{}: must hold a JSON object; the ad networks get no identifiers", file);
        return settings;
    }

    const SettingsReader reader(file);
    // A null section is passed on as it is: its members come out empty, and the other section is
    // still read.
    const nlohmann::json* placement = reader.Section(doc, "placement");
    settings.androidGameId = reader.String(placement, "placement", "android_game_id");
    settings.iosGameId = reader.String(placement, "placement", "ios_game_id");
    const nlohmann::json* adUnit = reader.Section(doc, "adUnit");
    settings.interstitialAdUnitId = reader.String(adUnit, "adUnit", "interstitialAdUnitId");
    settings.rewardedVideoAdUnitId = reader.String(adUnit, "adUnit", "rewardedVideoAdUnitId");
    settings.testDeviceIds = reader.Strings(adUnit, "adUnit", "testDeviceIds");
    return settings;
}

// ---- request orders

bool ShowRewardedVideo(std::function<void(bool)> rewardResult) {
    PlacementAdManager* placement = PlacementAdManager::INSTANCE();
    // The callback is copied here because the unit manager needs it when this one declines; only
    // the last use may move it. False means that neither manager took the request.
    if (placement && placement->ShowRewardedAd(rewardResult)) return true;
    UnitAdManager* unit = UnitAdManager::INSTANCE();
    return unit && unit->ShowRewardedVideoAd(std::move(rewardResult));
}

void ShowInterstitial() {
    PlacementAdManager* placement = PlacementAdManager::INSTANCE();
    // Same order as for rewarded videos, but the outcome is dropped: the caller is not told when
    // no interstitial could be shown.
    if (placement && placement->ShowInterstitialAd()) return;
    if (UnitAdManager* unit = UnitAdManager::INSTANCE()) unit->ShowInterstitialAd();
}

// ---- local stand-ins

namespace {

// Owns the platform network and uses it without a null check, so it must be built with a real one;
// the factory sees to that.
class StandInPlacementAds final : public IPlacementAds {
public:
    explicit StandInPlacementAds(std::unique_ptr<platform::PlacementAdNetwork> network)
        : network_(std::move(network)) {}

    void Initialize(const std::string& gameId, bool testMode) override {
        network_->Initialize(gameId, testMode);
    }
    bool IsReady(const std::string& placementId) override { return network_->IsReady(placementId); }
    void Show(const std::string& placementId, ResultCallback resultCallback) override {
        platform::PlacementAdNetwork::ShowCallback callback;
        // Wrapped only when there is something to call. A wrapper around an empty function would
        // look like a valid callback to the network and throw std::bad_function_call when invoked.
        if (resultCallback) {
            callback = [resultCallback =
                            std::move(resultCallback)](platform::PlacementAdNetwork::ShowResult r) {
                using From = platform::PlacementAdNetwork::ShowResult;
                // Translated by name, so the two enums may be numbered differently. Any result
                // other than Finished or Skipped counts as Failed.
                resultCallback(r == From::Finished  ? ShowResult::Finished
                               : r == From::Skipped ? ShowResult::Skipped
                                                    : ShowResult::Failed);
            };
        }
        network_->Show(placementId, std::move(callback));
    }
    void DispatchCallbacks() override { network_->Pump(); }

private:
    std::unique_ptr<platform::PlacementAdNetwork> network_;
};

// Owns the platform ad, unlike the rewarded video adapter. The request is rebuilt as the
// platform's own type on each load, carrying over just the test devices.
class StandInInterstitial final : public IUnitAds::Interstitial {
public:
    explicit StandInInterstitial(std::unique_ptr<platform::UnitAdNetwork::Interstitial> ad)
        : ad_(std::move(ad)) {}

    void LoadAd(const IUnitAds::Request& request) override { ad_->LoadAd({request.testDevices}); }
    bool IsLoaded() override { return ad_->IsLoaded(); }
    void Show() override { ad_->Show(); }
    void Destroy() override { ad_->Destroy(); }
    // Handed on as is: the handler may destroy this object while it runs.
    void SetOnAdClosed(std::function<void()> handler) override { ad_->SetOnAdClosed(std::move(handler)); }

private:
    std::unique_ptr<platform::UnitAdNetwork::Interstitial> ad_;
};

// Only borrows the platform's rewarded video, which belongs to the network, so it must not be used
// after the network is gone.
class StandInRewardedVideo final : public IUnitAds::RewardedVideo {
public:
    explicit StandInRewardedVideo(platform::UnitAdNetwork::RewardedVideo& ad) : ad_(ad) {}

    void LoadAd(const IUnitAds::Request& request, const std::string& adUnitId) override {
        ad_.LoadAd({request.testDevices}, adUnitId);
    }
    bool IsLoaded() override { return ad_.IsLoaded(); }
    void Show() override { ad_.Show(); }
    void SetOnAdRewarded(std::function<void()> handler) override { ad_.SetOnAdRewarded(std::move(handler)); }
    void SetOnAdClosed(std::function<void()> handler) override { ad_.SetOnAdClosed(std::move(handler)); }

private:
    platform::UnitAdNetwork::RewardedVideo& ad_;
};

class StandInUnitAds final : public IUnitAds {
public:
    // Takes the rewarded video from the member network_, because the parameter is already null
    // after the move. This works only while network_ is declared before rewardedVideo_, as members
    // are initialized in declaration order. The same order destroys the borrowing adapter before
    // the network it refers to.
    explicit StandInUnitAds(std::unique_ptr<platform::UnitAdNetwork> network)
        : network_(std::move(network)), rewardedVideo_(network_->rewardedVideo()) {}

    std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override {
        return std::make_unique<StandInInterstitial>(network_->CreateInterstitial(adUnitId));
    }
    Request BuildRequest(const std::vector<std::string>& testDevices) override {
        // The game's request is filled from what the network built, not straight from the
        // argument, so the network has its say on the device list.
        return Request{network_->BuildRequest(testDevices).testDevices};
    }
    RewardedVideo& rewardedVideo() override { return rewardedVideo_; }
    void DispatchCallbacks() override { network_->Pump(); }

private:
    std::unique_ptr<platform::UnitAdNetwork> network_;
    StandInRewardedVideo rewardedVideo_;
};

class StandInAnalytics final : public IAnalytics {
public:
    explicit StandInAnalytics(std::unique_ptr<platform::AnalyticsPlatform> platform)
        : platform_(std::move(platform)) {}

    void CheckDependenciesAsync(CheckCallback onComplete) override {
        // Without a callback there is nobody to tell, so the platform check is not even started.
        if (!onComplete) return;
        platform_->CheckDependenciesAsync(
            [onComplete = std::move(onComplete)](platform::AnalyticsPlatform::DependencyStatus status) {
                // Converts by number, so both status enums must keep the same numbering; the
                // static_asserts after the class pin two of the values at compile time.
                onComplete(static_cast<DependencyStatus>(status));
            });
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        platform_->SetAnalyticsCollectionEnabled(enabled);
    }
    void DispatchCallbacks() override { platform_->Pump(); }

private:
    std::unique_ptr<platform::AnalyticsPlatform> platform_;
};

// The two status lists are the same, value for value.
static_assert(static_cast<int>(platform::AnalyticsPlatform::DependencyStatus::Available) ==
              static_cast<int>(IAnalytics::DependencyStatus::Available));
static_assert(static_cast<int>(platform::AnalyticsPlatform::DependencyStatus::UnavailableOther) ==
              static_cast<int>(IAnalytics::DependencyStatus::UnavailableOther));

// Holds the process's single analytics object, created empty on first use and therefore null until
// InstallAnalytics is called. Being a local static, it does not depend on the initialization order
// of other source files.
std::unique_ptr<IAnalytics>& InstalledAnalytics() {
    static std::unique_ptr<IAnalytics> analytics;
    return analytics;
}

}  // namespace

std::unique_ptr<IPlacementAds> CreateStandInPlacementAds() {
    return CreateStandInPlacementAds(std::make_unique<platform::PlacementAdNetwork>());
}

std::unique_ptr<IPlacementAds> CreateStandInPlacementAds(
    std::unique_ptr<platform::PlacementAdNetwork> network) {
    // A null network is replaced by a default one, so the adapter never holds null.
    if (!network) network = std::make_unique<platform::PlacementAdNetwork>();
    return std::make_unique<StandInPlacementAds>(std::move(network));
}

std::unique_ptr<IUnitAds> CreateStandInUnitAds() {
    return CreateStandInUnitAds(std::make_unique<platform::UnitAdNetwork>());
}

std::unique_ptr<IUnitAds> CreateStandInUnitAds(std::unique_ptr<platform::UnitAdNetwork> network) {
    if (!network) network = std::make_unique<platform::UnitAdNetwork>();
    return std::make_unique<StandInUnitAds>(std::move(network));
}

std::unique_ptr<IAnalytics> CreateStandInAnalytics(std::unique_ptr<platform::AnalyticsPlatform> platform) {
    // Unlike the ad factories, this one makes no default platform: null in gives null out, and the
    // caller has to check.
    if (!platform) return nullptr;
    return std::make_unique<StandInAnalytics>(std::move(platform));
}

// ---- analytics

IAnalytics* Analytics() {
    // The pointer is borrowed and may be null. It stops being valid as soon as another object is
    // installed, so fetch it when needed instead of storing it.
    return InstalledAnalytics().get();
}

void InstallAnalytics(std::unique_ptr<IAnalytics> analytics) {
    // Destroys the object installed before; passing null leaves analytics uninstalled.
    InstalledAnalytics() = std::move(analytics);
}

// The callback keeps a reference to `analytics`, which must therefore outlive the pending check.
void StartAnalytics(IAnalytics& analytics, std::function<void(IAnalytics::DependencyStatus)> onStatus) {
    analytics.CheckDependenciesAsync(
        [&analytics, onStatus = std::move(onStatus)](IAnalytics::DependencyStatus s) {
            // Runs before collection is enabled, and `analytics` is used again afterwards, so
            // onStatus must not destroy or replace that object. With any status but Available the
            // collection setting is left as it was.
            if (onStatus) onStatus(s);
            if (s == IAnalytics::DependencyStatus::Available) analytics.SetAnalyticsCollectionEnabled(true);
        });
}

}  // namespace game
