/*
 * Runs ads as small state machines: an ad object owns a Slot that goes from Empty through Loading
 * and Loaded to Showing, then back to Empty. The ad objects and the network share one Core, which
 * holds the options, the random source and the queued events, and the ad objects forward their
 * calls to it. Load and Show begin a stage; Core::Advance, reached from Pump once a frame, ends
 * it. Handlers sit in the slot and are called through events that Raise posts.
 */
#include "platform/ads/UnitAdNetwork.h"

#include <utility>

#include "engine/core/Time.h"
#include "platform/ads/AdRandom.h"
#include "platform/ads/DeferredCallbacks.h"

namespace platform {

// The state of one ad object. The object holds the owning pointer, while the core and queued
// events hold weak ones, so the slot goes away with its object.
struct UnitAdNetwork::Slot {
    enum class Stage { Empty, Loading, Loaded, Showing };

    std::string adUnitId;
    bool rewarded = false;
    // Set once by Destroy and never cleared; from then on Load, Show and event delivery ignore the
    // slot.
    bool destroyed = false;
    Stage stage = Stage::Empty;
    // Real time in seconds at which the load ends; read only while the stage is Loading.
    double loadDoneAt = 0;
    // Set by Show and dropped when the ad ends or the object is destroyed, so Advance can rely on
    // it in the Showing stage.
    std::shared_ptr<AdPlayback> playback;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;
    std::function<void()> onFailedToShow;
};

// What the network and its ad objects share, so an object may outlive the network.
class UnitAdNetwork::Core {
public:
    explicit Core(AdNetworkOptions o) : options(o), random(o.seed) {}

    void Load(const std::shared_ptr<Slot>& slot) {
        // A second load during a load must not push loadDoneAt further away, and an ad on screen
        // must not lose its stage. A load on a Loaded slot is accepted and gives up the ad it
        // held.
        if (slot->destroyed || slot->stage == Slot::Stage::Loading || slot->stage == Slot::Stage::Showing)
            return;
        // Counts accepted loads only; the calls turned away above leave it unchanged.
        ++loadCount;
        slot->stage = Slot::Stage::Loading;
        slot->loadDoneAt = engine::Time::realTimePrecise() + options.loadDelay;
    }

    void Show(const std::shared_ptr<Slot>& slot) {
        if (slot->destroyed || slot->stage != Slot::Stage::Loaded) return;
        if (options.failNextShow) {
            // The flag is used up by one show, and that show also uses up the loaded ad: the slot
            // has to be loaded again.
            options.failNextShow = false;
            slot->stage = Slot::Stage::Empty;
            Raise(slot, &Slot::onFailedToShow);
            return;
        }
        slot->stage = Slot::Stage::Showing;
        slot->playback = AdPlayback::Start(kName, slot->adUnitId, slot->rewarded,
                                           random.Range(options.adLength, options.adLengthMax));
    }

    // The handler is looked up when the event is delivered, so one set after the show still hears it.
    void Raise(const std::shared_ptr<Slot>& slot, std::function<void()> Slot::*handler) {
        // The weak pointer keeps a queued event from prolonging the slot's life; if the object is
        // gone by delivery, the event does nothing.
        callbacks.Post([weak = std::weak_ptr<Slot>(slot), handler] {
            std::shared_ptr<Slot> s = weak.lock();
            if (!s || s->destroyed) return;
            std::function<void()> call = s.get()->*handler;  // a copy: the handler may replace itself
            if (call) call();
        });
    }

    void Advance(const std::shared_ptr<Slot>& slot) {
        const double now = engine::Time::realTimePrecise();
        if (slot->stage == Slot::Stage::Loading && now >= slot->loadDoneAt) {
            // With a fillRate of 30, a draw of 29 fills and a draw of 30 does not. An empty ad
            // unit never fills and takes no draw.
            const bool filled = !slot->adUnitId.empty() && random.Range(0, 100) < options.fillRate;
            slot->stage = filled ? Slot::Stage::Loaded : Slot::Stage::Empty;
        }
        if (slot->stage == Slot::Stage::Showing) {
            slot->playback->Advance();
            if (!slot->playback->playing()) {
                const bool watched = slot->playback->state() == AdPlayback::State::Finished;
                // The outcome is read above because the playback is released here. The slot is
                // Empty before the events go out, so a handler can load the next ad straight away.
                slot->playback.reset();
                slot->stage = Slot::Stage::Empty;
                if (watched && slot->rewarded) Raise(slot, &Slot::onRewarded);
                Raise(slot, &Slot::onClosed);
            }
        }
    }

    void Pump() {
        // Events go first, so those Advance raises below wait for a later Pump. It also lets
        // handlers create ad objects, which adds to slots, before the loop holds an iterator into
        // it.
        callbacks.Pump();
        for (auto it = slots.begin(); it != slots.end();) {
            std::shared_ptr<Slot> slot = it->lock();
            if (!slot || slot->destroyed) {
                it = slots.erase(it);
                continue;
            }
            Advance(slot);
            ++it;
        }
    }

    AdNetworkOptions options;
    AdRandom random;
    DeferredCallbacks callbacks;
    std::vector<std::weak_ptr<Slot>> slots;
    int loadCount = 0;
};

// ---- interstitial

UnitAdNetwork::Interstitial::Interstitial(std::shared_ptr<Core> core, std::shared_ptr<Slot> slot)
    : core_(std::move(core)), slot_(std::move(slot)) {}

UnitAdNetwork::Interstitial::~Interstitial() {
    Destroy();
}

const std::string& UnitAdNetwork::Interstitial::adUnitId() const {
    return slot_->adUnitId;
}

void UnitAdNetwork::Interstitial::LoadAd(const Request&) {
    core_->Load(slot_);
}

bool UnitAdNetwork::Interstitial::IsLoaded() const {
    return !slot_->destroyed && slot_->stage == Slot::Stage::Loaded;
}

void UnitAdNetwork::Interstitial::Show() {
    core_->Show(slot_);
}

void UnitAdNetwork::Interstitial::Destroy() {
    // The flag makes this final: a later LoadAd or Show on the object does nothing, and calling
    // Destroy again is harmless.
    slot_->destroyed = true;
    slot_->stage = Slot::Stage::Empty;
    slot_->playback.reset();
}

void UnitAdNetwork::Interstitial::SetOnAdClosed(std::function<void()> handler) {
    slot_->onClosed = std::move(handler);
}

void UnitAdNetwork::Interstitial::SetOnAdFailedToShow(std::function<void()> handler) {
    slot_->onFailedToShow = std::move(handler);
}

// ---- rewarded video

UnitAdNetwork::RewardedVideo::RewardedVideo(std::shared_ptr<Core> core, std::shared_ptr<Slot> slot)
    : core_(std::move(core)), slot_(std::move(slot)) {}

void UnitAdNetwork::RewardedVideo::LoadAd(const Request&, const std::string& adUnitId) {
    // The id changes only in an empty slot, so a load under way or an ad on screen keeps the ad
    // unit it started with.
    if (slot_->stage == Slot::Stage::Empty) slot_->adUnitId = adUnitId;
    core_->Load(slot_);
}

bool UnitAdNetwork::RewardedVideo::IsLoaded() const {
    return slot_->stage == Slot::Stage::Loaded;
}

void UnitAdNetwork::RewardedVideo::Show() {
    core_->Show(slot_);
}

void UnitAdNetwork::RewardedVideo::SetOnAdRewarded(std::function<void()> handler) {
    slot_->onRewarded = std::move(handler);
}

void UnitAdNetwork::RewardedVideo::SetOnAdClosed(std::function<void()> handler) {
    slot_->onClosed = std::move(handler);
}

void UnitAdNetwork::RewardedVideo::SetOnAdFailedToShow(std::function<void()> handler) {
    slot_->onFailedToShow = std::move(handler);
}

// ---- network

UnitAdNetwork::UnitAdNetwork(AdNetworkOptions options) : core_(std::make_shared<Core>(options)) {
    auto slot = std::make_shared<Slot>();
    slot->rewarded = true;
    // Registered before the move below, which leaves the local pointer null.
    core_->slots.push_back(slot);
    rewardedVideo_.reset(new RewardedVideo(core_, std::move(slot)));
}

// Gives up the network's share of the core. An interstitial that lives on keeps the core alive,
// but with no Pump its loads no longer complete.
UnitAdNetwork::~UnitAdNetwork() = default;

std::unique_ptr<UnitAdNetwork::Interstitial> UnitAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    auto slot = std::make_shared<Slot>();
    slot->adUnitId = adUnitId;
    core_->slots.push_back(slot);
    return std::unique_ptr<Interstitial>(new Interstitial(core_, std::move(slot)));
}

UnitAdNetwork::Request UnitAdNetwork::BuildRequest(std::vector<std::string> testDevices) const {
    return Request{std::move(testDevices)};
}

void UnitAdNetwork::Pump() {
    core_->Pump();
}

AdNetworkOptions& UnitAdNetwork::options() {
    return core_->options;
}

int UnitAdNetwork::loadCount() const {
    return core_->loadCount;
}

}  // namespace platform
