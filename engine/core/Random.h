#pragma once
#include <cstdint>

namespace engine {

// The one random source of the whole game, so a seeded headless run is repeatable.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
    static uint64_t NextU64();
};

}  // namespace engine
