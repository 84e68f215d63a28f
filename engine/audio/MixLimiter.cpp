/*
 * Limits interleaved 16-bit stereo with one smoothed gain followed by a soft knee; gain_ carries
 * over between calls, so consecutive buffers join without a step.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Linear up to the threshold, then bending towards the ceiling.
float Knee(float x) {
    const float a = std::abs(x);
    if (a <= MixLimiter::kThreshold) return x;
    const float room = MixLimiter::kCeiling - MixLimiter::kThreshold;
    const float bent = MixLimiter::kThreshold + room * std::tanh((a - MixLimiter::kThreshold) / room);
    return std::copysign(bent, x);
}
}  // namespace

// Turns the times into per-frame smoothing factors. At 48000 Hz the attack spans 24 frames, so
// each frame closes about 4% of the gap. The rate must be positive.
MixLimiter::MixLimiter(int rate)
    : attack_(1 - std::exp(-1.0f / (kAttack * static_cast<float>(rate)))),
      release_(1 - std::exp(-1.0f / (kRelease * static_cast<float>(rate)))) {}

void MixLimiter::Process(int16_t* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        float l = samples[2 * i] / 32768.0f * kMakeup, r = samples[2 * i + 1] / 32768.0f * kMakeup;
        // The louder channel sets the gain for both, which keeps the stereo balance.
        const float peak = std::max(std::abs(l), std::abs(r));
        const float want = peak > kThreshold ? kThreshold / peak : 1.0f;
        gain_ += (want - gain_) * (want < gain_ ? attack_ : release_);
        l = Knee(l * gain_);
        r = Knee(r * gain_);
        samples[2 * i] = static_cast<int16_t>(std::lround(l * 32767.0f));
        samples[2 * i + 1] = static_cast<int16_t>(std::lround(r * 32767.0f));
    }
}

}  // namespace engine
