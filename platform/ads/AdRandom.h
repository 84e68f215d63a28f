#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The random source of one local ad network. Fill and ad length are drawn here, never from the game's
// own source, so a seeded run plays the same whether or not it asked for ads.
class AdRandom {
public:
    explicit AdRandom(uint64_t seed) : engine_(seed) {}

    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
    }
    // Float in [min, max]; min when the range is empty.
    float Range(float min, float max) {
        if (!(max > min)) return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
