#pragma once
#include <cstddef>

namespace engine {

class Animation;

// Advances every enabled Animation once a frame, by scaled or unscaled time as each one asks, and writes
// its pose.
// Animations register themselves while enabled; the order of the list carries no meaning.
class AnimationSystem {
public:
    static void Advance(float scaledDt, float unscaledDt);

    static void Register(Animation* animation);
    static void Unregister(Animation* animation);
    static size_t registeredCount();
};

}  // namespace engine
