#pragma once
#include <chrono>

namespace engine {

// Keeps the real-time loop to the display's rate. A driver may accept a swap interval and then not wait
// at all (an offscreen driver, some compositors), so vsync is trusted only once swaps are seen to wait:
//
//   FramePacer pacer(vsyncAccepted, displayHz);
//   ...each frame: run it, then
//   pacer.FrameDone(now, presentSeconds);
//   sleep_until(pacer.NextFrameAt(now));
//
// Rules worth knowing:
// - The first kProbeFrames frames after a swap interval was accepted run unpaced, to see whether a
//   present waits (a quarter of a display period or more); most of them must, or the pacer sleeps.
// - Trusted vsync is dropped for good once kTooSoonFrames frames in a row come under half a period
//   apart: the swap has stopped holding the loop back.
// - Sleeping keeps to a steady schedule one period apart; a frame late by more than a period starts
//   the schedule again from now, so a hitch is not followed by a burst of catch-up frames.
// - The rate is the display's, 60 Hz when it is unknown.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kProbeFrames = 16;
    static constexpr int kTooSoonFrames = 8;
    static constexpr int kDefaultHz = 60;

    FramePacer(bool swapIntervalAccepted, int displayHz);

    // After each frame: the time it ended and how long its present took.
    void FrameDone(Clock::time_point now, double presentSeconds);
    // When the next frame may start; `now` or earlier means at once.
    Clock::time_point NextFrameAt(Clock::time_point now) const;

    bool trustsVsync() const { return state_ == State::Trusted; }
    bool probing() const { return state_ == State::Probing; }
    double periodSeconds() const { return period_.count(); }

private:
    enum class State { Probing, Trusted, Sleeping };
    State state_;
    std::chrono::duration<double> period_;
    int probed_ = 0, waited_ = 0, tooSoon_ = 0;
    bool hadFrame_ = false;
    Clock::time_point lastEnd_{};
    Clock::time_point next_{};  // the planned start of the next frame, while sleeping
};

}  // namespace engine
