#pragma once
#include "engine/core/Vec3.h"

namespace engine {

// Rotation quaternion. Angles are in degrees; y is up and a positive yaw turns +z towards +x.
// Euler(x, y, z) applies roll (z) first, then pitch (x), then yaw (y).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat AngleAxis(float degrees, const Vec3& axis);
    static Quat Euler(float pitch, float yaw, float roll);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    static Quat Yaw(float degrees) { return AngleAxis(degrees, Vec3::up()); }
    // Rotation whose +z looks along forward with +y as close to up as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    static Quat Inverse(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Angle(const Quat& a, const Quat& b);
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

    // Euler angles in [0, 360) each, matching Euler().
    Vec3 eulerAngles() const;
    Quat normalized() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const;
    bool operator==(const Quat&) const = default;
};

}  // namespace engine
