/*
 * Simulates an ad network that keeps at most one loaded ad in stock. Initialize starts the first
 * load, Show uses up the stock and starts the next load, and Pump moves everything on: it delivers
 * due callbacks, settles a finished load and notices the end of the playing ad.
 */
#include "platform/ads/PlacementAdNetwork.h"

#include <utility>

#include "engine/core/Time.h"

namespace platform {

PlacementAdNetwork::PlacementAdNetwork(AdNetworkOptions options) : options_(options), random_(options.seed) {}

float PlacementAdNetwork::DrawLength() {
    // With adLength 5 and adLengthMax 0 the range is empty, so the length is 5 and no random
    // number is used.
    return random_.Range(options_.adLength, options_.adLengthMax);
}

void PlacementAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_ || gameId.empty()) return;
    initialized_ = true;
    testMode_ = testMode;
    StartLoad();
}

bool PlacementAdNetwork::IsReady(const std::string& placementId) const {
    return initialized_ && inStock_ && !playing_ && !placementId.empty();
}

void PlacementAdNetwork::Show(const std::string& placementId, ShowCallback callback) {
    const bool ready = IsReady(placementId);
    if (!ready || options_.failNextShow) {
        if (ready) {
            // A show that fails uses the ad up, as a broken creative would.
            options_.failNextShow = false;
            inStock_ = false;
            StartLoad();
        }
        if (callback) callbacks_.Post([callback = std::move(callback)] { callback(ShowResult::Failed); });
        return;
    }
    inStock_ = false;
    // Whether a callback was given decides if the ad is rewarded, so it is tested here, before the
    // move below empties it.
    playing_ = AdPlayback::Start(kName, placementId, static_cast<bool>(callback), DrawLength());
    playingCallback_ = std::move(callback);
    StartLoad();
}

void PlacementAdNetwork::StartLoad() {
    loading_ = true;
    loadDoneAt_ = engine::Time::realTimePrecise() + options_.loadDelay;
}

void PlacementAdNetwork::Pump() {
    callbacks_.Pump();

    if (loading_ && engine::Time::realTimePrecise() >= loadDoneAt_) {
        // The draw is 0 to 99: a fillRate of 30 fills on 0 to 29. A miss waits another full
        // loadDelay.
        if (random_.Range(0, 100) < options_.fillRate) {
            loading_ = false;
            inStock_ = true;
        } else {
            StartLoad();
        }
    }

    if (playing_) {
        playing_->Advance();
        if (!playing_->playing()) {
            const ShowResult result =
                playing_->state() == AdPlayback::State::Finished ? ShowResult::Finished : ShowResult::Skipped;
            if (playingCallback_)
                callbacks_.Post([callback = std::move(playingCallback_), result] { callback(result); });
            // A moved-from std::function has an unspecified value, so it is cleared explicitly.
            playingCallback_ = nullptr;
            playing_.reset();
        }
    }
}

}  // namespace platform
