/*
 * Times one ad against the real clock and remembers how it ended. Start records each playback in a
 * shared list of weak handles, which Current searches for one still playing. Running out of time
 * ends nothing by itself: Advance has to notice it unless Skip came first, and both go through
 * End, which freezes the elapsed time.
 */
#include "platform/ads/AdPlayback.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

namespace platform {
namespace {

// Every playback started, oldest first; released ones are swept when the next one starts.
std::vector<std::weak_ptr<AdPlayback>>& Handles() {
    static std::vector<std::weak_ptr<AdPlayback>> handles;
    return handles;
}

}  // namespace

AdPlayback::AdPlayback(std::string network, std::string adName, bool rewarded, float seconds)
    : network_(std::move(network)),
      adName_(std::move(adName)),
      rewarded_(rewarded),
      duration_(std::max(0.0f, seconds)),
      startedAt_(engine::Time::realTimePrecise()) {}

std::shared_ptr<AdPlayback> AdPlayback::Start(std::string network, std::string adName, bool rewarded,
                                              float seconds) {
    std::shared_ptr<AdPlayback> playback(
        new AdPlayback(std::move(network), std::move(adName), rewarded, seconds));
    auto& handles = Handles();
    std::erase_if(handles, [](const std::weak_ptr<AdPlayback>& h) { return h.expired(); });
    handles.push_back(playback);
    return playback;
}

std::shared_ptr<AdPlayback> AdPlayback::Current() {
    auto& handles = Handles();
    // Newest first. An ad that has ended but is still held somewhere is passed over, so an older
    // one still playing can be returned.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        std::shared_ptr<AdPlayback> playback = it->lock();
        if (playback && playback->playing()) return playback;
    }
    return nullptr;
}

float AdPlayback::elapsed() const {
    if (state_ != State::Playing) return endedAfter_;
    const double since = engine::Time::realTimePrecise() - startedAt_;
    return static_cast<float>(std::clamp(since, 0.0, static_cast<double>(duration_)));
}

float AdPlayback::progress() const {
    // A zero-length ad counts as complete, which also avoids dividing by zero.
    return duration_ > 0 ? elapsed() / duration_ : 1.0f;
}

void AdPlayback::Skip() {
    if (state_ == State::Playing) End(State::Skipped);
}

void AdPlayback::Advance() {
    if (state_ == State::Playing && engine::Time::realTimePrecise() - startedAt_ >= duration_)
        End(State::Finished);
}

void AdPlayback::End(State state) {
    // Read before state_ changes, because elapsed() returns the stored endedAfter_ once the state
    // is not Playing. A 5 s ad skipped at 2 s keeps remaining() at 3.
    endedAfter_ = elapsed();
    if (state == State::Finished) endedAfter_ = duration_;
    state_ = state;
}

}  // namespace platform
