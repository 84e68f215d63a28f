/*
 * Keeps one 256-bit generator state for the whole program and derives every number from it.
 * InitState fills the state from a seed, NextU64 advances it, and the other draws scale what
 * NextU64 returns, so the sequence depends on the order of all calls. Without InitState it starts
 * from the fixed words below.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64: small, fast and identical on every platform.
uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

// k must be 1 to 63: a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ and the state is
    // never all zero, which this generator could not leave.
    for (auto& v : s) v = SplitMix(seed);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without a draw, so the sequence does not move on.
    if (maxExclusive <= min) return min;
    // Widened first, because the distance between two ints can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps the draw uniform.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span, so each remainder is equally likely below it. For span 10,
    // UINT64_MAX ends in 5, and the six highest values are drawn again.
    uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw reach 1.
    return static_cast<float>((NextU64() >> 40) / static_cast<double>((1ull << 24) - 1));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine
