#pragma once
#include <string>

namespace engine {

enum class WrapMode { Once, Loop };

// A named clip. The engine keeps no key frames: the renderer poses a character from the clip's name
// and normalised time, and game code waits on `length`.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;

    bool loops() const { return wrapMode == WrapMode::Loop; }
};

}  // namespace engine
