/*
 * Three floats with per-component arithmetic, products, and helpers for blending and stepping
 * between points. It also fixes the axis convention that the rotation code builds on: x is right,
 * y is up and z is forward. Apart from the compound assignments, the operations return a new
 * vector and leave their operands alone.
 */
#pragma once
#include <cmath>

#include "engine/core/Vec2.h"

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value does not silently become a 3D one with z = 0.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        // Each component is divided directly, so s = 0 gives infinities or NaN.
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison: use Distance where rounding may differ.
    constexpr bool operator==(const Vec3&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        // Returns zero at length 1e-5 or below. Quat::LookRotation relies on this to recognize a
        // missing direction.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    constexpr Vec2 xy() const { return {x, y}; }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters: right x up is
    // forward, up x right is back.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, unlike Dot, which sums the products.
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).magnitude(); }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        // Values of t outside 0 to 1 stop at the ends instead of extrapolating.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // Moves in a straight line by at most maxDelta. From zero towards (3, 4, 0), m is 5, and a
    // maxDelta of 2 gives (1.2, 1.6, 0).
    static Vec3 StepToward(const Vec3& cur, const Vec3& target, float maxDelta) {
        Vec3 d = target - cur;
        float m = d.magnitude();
        // Returning target itself makes arrival exact. The second test keeps a zero distance out
        // of the division when maxDelta is negative.
        if (m <= maxDelta || m < 1e-9f) return target;
        return cur + d / m * maxDelta;
    }
    static Vec3 Min(const Vec3& a, const Vec3& b) {
        // Per component, so the result can be a corner that is neither a nor b. fmin returns the
        // other number when one is NaN.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vec3 Max(const Vec3& a, const Vec3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

}  // namespace engine
