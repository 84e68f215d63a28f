/*
 * A pair of floats with the usual vector arithmetic, passed and returned by value. Operators work
 * per component and do not check for division by zero; normalized is the one place that guards
 * against a length near zero.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, with no tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths against a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const {
        float m = magnitude();
        // A vector of length 1e-5 or less gives zero instead of a direction made of noise, so
        // callers cannot count on unit length.
        return m > 1e-5f ? *this / m : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
};

// Lets the scalar stand on the left as well.
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace engine
