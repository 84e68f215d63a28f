/*
 * Judges from measured present times whether the display holds the loop back, and plans frame
 * starts itself when it does not. FrameDone moves the state from Probing to Trusted or Sleeping,
 * and nothing leaves Sleeping. NextFrameAt only reads the plan, so FrameDone has to run first each
 * frame.
 */
#include "engine/app/FramePacer.h"

namespace engine {

FramePacer::FramePacer(bool swapIntervalAccepted, int displayHz)
    : state_(swapIntervalAccepted ? State::Probing : State::Sleeping),
      period_(1.0 / (displayHz > 0 ? displayHz : kDefaultHz)) {}

void FramePacer::FrameDone(Clock::time_point now, double presentSeconds) {
    const double period = period_.count();
    const double sinceLast = hadFrame_ ? std::chrono::duration<double>(now - lastEnd_).count() : period;
    const bool wasSleeping = state_ == State::Sleeping && hadFrame_;
    hadFrame_ = true;
    lastEnd_ = now;
    switch (state_) {
        case State::Probing:
            if (presentSeconds >= period / 4) ++waited_;
            // Three quarters must have waited: 12 of 16 gives 48 >= 48 and trusts, 11 gives 44 and
            // sleeps.
            if (++probed_ >= kProbeFrames)
                state_ = waited_ * 4 >= probed_ * 3 ? State::Trusted : State::Sleeping;
            break;
        case State::Trusted:
            tooSoon_ = sinceLast < period / 2 ? tooSoon_ + 1 : 0;
            if (tooSoon_ >= kTooSoonFrames) state_ = State::Sleeping;
            break;
        case State::Sleeping:
            break;
    }
    if (state_ != State::Sleeping) return;
    const auto step = std::chrono::duration_cast<Clock::duration>(period_);
    if (!wasSleeping) {
        next_ = now + step;
        return;
    }
    // One period after the last planned start; a frame that ran past that by more than a period
    // starts the schedule again from now.
    next_ += step;
    // With a 10 ms step and 100 planned, next_ is now 110: ending at 120 keeps it, ending at 121
    // restarts from 121.
    if (now - next_ > step) next_ = now;
}

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now) const {
    return state_ == State::Sleeping && next_ > now ? next_ : now;
}

}  // namespace engine
