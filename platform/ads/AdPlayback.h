#pragma once
#include <memory>
#include <string>

namespace platform {

// One house ad on the screen of a local ad network. It plays for a few seconds of real time (the game
// may be paused under it) and ends when the player has watched it to the end or skips it.
//
// The network that shows an ad creates its playback and notices its end at its next pump; from then
// on the playback is no longer Current() and the network reports the outcome through its own
// callbacks on a later frame. The full-screen ad picture reads Current() once a frame, draws
// network(), adName(), remaining() and progress(), and calls Skip() when the player closes the ad.
class AdPlayback {
public:
    enum class State { Playing, Finished, Skipped };

    // Starts playing now, for `seconds` of real time.
    static std::shared_ptr<AdPlayback> Start(std::string network, std::string adName, bool rewarded,
                                             float seconds);
    // The ad playing on the screen (the one started last when two are), or null.
    static std::shared_ptr<AdPlayback> Current();

    const std::string& network() const { return network_; }
    // The placement or the ad unit it was shown for.
    const std::string& adName() const { return adName_; }
    // Watching a rewarded ad to the end earns its reward.
    bool rewarded() const { return rewarded_; }
    State state() const { return state_; }
    bool playing() const { return state_ == State::Playing; }
    float duration() const { return duration_; }
    float elapsed() const;
    float remaining() const { return duration_ - elapsed(); }
    // 0 at the start, 1 at the end.
    float progress() const;

    // The player closes the ad before its end; nothing happens once it has ended.
    void Skip();
    // Network side: ends a playing ad whose time is up.
    void Advance();

    AdPlayback(const AdPlayback&) = delete;
    AdPlayback& operator=(const AdPlayback&) = delete;
    ~AdPlayback() = default;

private:
    AdPlayback(std::string network, std::string adName, bool rewarded, float seconds);
    void End(State state);

    std::string network_;
    std::string adName_;
    bool rewarded_;
    State state_ = State::Playing;
    float duration_;
    double startedAt_;
    float endedAfter_ = 0;
};

}  // namespace platform
