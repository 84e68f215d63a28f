#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/audio/MixLimiter.h"

using engine::MixLimiter;

namespace {

constexpr int kRate = 44100;

// Stereo frames of a sine at `amplitude` of full scale (the mixer's sum, already clamped to 16 bits).
std::vector<int16_t> Sine(double amplitude, double hz, double seconds) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate);
        s[2 * i] = s[2 * i + 1] = static_cast<int16_t>(std::clamp(std::lround(v * 32767), -32768l, 32767l));
    }
    return s;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0) {
    int p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// Whatever the mix sums to, clamped square waves included, nothing leaves at full scale; what is
// quiet passes with the make-up gain and nothing else.
TEST(MixLimiterTest, NothingReachesFullScaleAndQuietSoundPassesWithTheMakeUp) {
    struct Case {
        const char* what;
        double amplitude, hz;
    };
    for (Case c : {Case{"clamped overload", 3.0, 220}, Case{"full-scale sine", 1.0, 1000},
                   Case{"just over the threshold", 0.6, 80}, Case{"bright overload", 2.0, 9000}}) {
        auto s = Sine(c.amplitude, c.hz, 0.5);
        MixLimiter limiter(kRate);
        limiter.Process(s.data(), static_cast<int>(s.size() / 2));
        EXPECT_LT(Peak(s), static_cast<int>(32767 * MixLimiter::kCeiling)) << c.what;
        // After the attack the gain rides the signal down to about the threshold.
        EXPECT_LT(Peak(s, s.size() / 2), static_cast<int>(32767 * (MixLimiter::kThreshold + 0.03))) << c.what;
    }
    auto quiet = Sine(0.2, 440, 0.2);
    const auto before = quiet;
    MixLimiter limiter(kRate);
    limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2));
    for (size_t i = 0; i < quiet.size(); i += 97)
        ASSERT_NEAR(quiet[i], before[i] * MixLimiter::kMakeup, 2) << "sample " << i;
}

// A loud burst is not held down for ever: the gain is back within a few release times.
TEST(MixLimiterTest, TheGainComesBackAfterALoudBurst) {
    MixLimiter limiter(kRate);
    auto loud = Sine(2.0, 200, 0.2);
    limiter.Process(loud.data(), static_cast<int>(loud.size() / 2));
    EXPECT_LT(limiter.gain(), 0.6f);
    auto quiet = Sine(0.1, 200, 5 * MixLimiter::kRelease);
    limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2));
    EXPECT_GT(limiter.gain(), 0.98f);
}

}  // namespace
