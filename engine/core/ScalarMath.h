/*
 * Small stateless helpers for float arithmetic: angle conversion, clamping, stepping, tolerant
 * comparison and wrapping of degrees.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::math {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DegToRad = PI / 180.0f;
inline constexpr float RadToDeg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// A float's bits, for hashing pictures' inputs (the browser's library has no std::bit_cast).
inline uint32_t FloatBits(float f) {
    uint32_t bits;
    // Copying the bytes is the defined way to reinterpret them; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is clamped, so the result does not run past either end.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float StepToward(float cur, float target, float maxDelta) {
    // Landing exactly on target when it is in reach avoids overshooting and jittering around it.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool NearlyEqual(float a, float b) {
    // The tolerance is relative above magnitude 1 and a fixed 1e-6 below it: near 1000 it is about
    // 0.001.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Degrees wrapped into [0, 360).
inline float Repeat360(float deg) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 when 360 is added, and must wrap to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace engine::math
