#pragma once
#include <cstdint>

namespace engine {

// What keeps the mixed output off full scale. Voices enter the mix kHeadroom down, so a pile-up of
// loud effects still fits the 16-bit sum; the limiter then gives back kMakeup, rides its gain down
// fast wherever the result would pass kThreshold and back up over kRelease, and a soft knee above
// that catches the little a fast attack lets through, so no sample of its output reaches kCeiling.
// (The 16-bit sum it is handed is already clamped by the mixer; a pile-up past that is not seen here.)
class MixLimiter {
public:
    static constexpr float kHeadroom = 0.5f;    // -6 dB on every voice
    static constexpr float kMakeup = 1.4125f;   // +3 dB after the mix: 3 dB of headroom in all
    static constexpr float kThreshold = 0.79f;  // -2 dBFS
    static constexpr float kCeiling = 0.97f;    // the soft knee tends to this and never gets there
    static constexpr float kAttack = 0.0005f, kRelease = 0.12f;  // seconds

    explicit MixLimiter(int rate);
    // Interleaved stereo, in place.
    void Process(int16_t* samples, int frames);
    float gain() const { return gain_; }

private:
    float attack_, release_;
    float gain_ = 1;
};

}  // namespace engine
