#pragma once

namespace engine {

// Advances every playing Animation once a frame (scaled or unscaled per animation).
class AnimationSystem {
public:
    static void Advance(float scaledDt, float unscaledDt);
};

}  // namespace engine
