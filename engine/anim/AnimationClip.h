#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

enum class WrapMode { Once, Loop };

// Between two keys: straight (Linear) or eased in and out (Smooth).
enum class KeyInterpolation { Linear, Smooth };

struct Vec3Key {
    float time = 0;
    Vec3 value;
};

struct RotationKey {
    float time = 0;
    Quat value;
};

// The motion of one node below the animated object, in its local space. Content writes keys as
// [time, x, y, z] (rotation keys in Euler degrees), sorted by time; a channel without keys leaves the
// node's rest value alone. Before the first key the first value holds, after the last the last.
struct AnimationTrack {
    std::string path;  // Transform::Find path from the animated object; "" is the object itself
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Vec3Key> position;
    std::vector<RotationKey> rotation;
    std::vector<Vec3Key> scale;

    static Vec3 Sample(const std::vector<Vec3Key>& keys, float time, KeyInterpolation interpolation);
    static Quat Sample(const std::vector<RotationKey>& keys, float time, KeyInterpolation interpolation);
};

// A named clip: its length (what game code waits on) and the tracks that pose the model. A clip without
// tracks still plays and times out; it just moves nothing.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    AnimationClip() = default;
    AnimationClip(std::string name_, float length_, WrapMode wrapMode_ = WrapMode::Once,
                  std::vector<AnimationTrack> tracks_ = {})
        : name(std::move(name_)), length(length_), wrapMode(wrapMode_), tracks(std::move(tracks_)) {}

    bool loops() const { return wrapMode == WrapMode::Loop; }
};

}  // namespace engine
