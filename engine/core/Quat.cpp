/*
 * Builds unit rotations from angles, axes and directions, combines them, and turns them back into
 * angles. The methods lean on one another: Euler multiplies three AngleAxis turns, LookRotation
 * makes an orthonormal basis and hands it to FromBasis, and RotateTowards measures with Angle,
 * then steps with Slerp. No state is shared. The product, the vector rotation and Slerp take their
 * inputs as unit length without checking, while Angle and eulerAngles normalize first.
 */
#include "engine/core/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScalarMath.h"

namespace engine {

// The components hold the sine and cosine of half the angle. 90 degrees about up gives half = 45
// degrees and the result (0, 0.7071, 0, 0.7071).
Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.normalized();
    float half = degrees * math::DegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float pitch, float yaw, float roll) {
    // The rightmost factor acts on a vector first, so changing the order of the factors changes
    // the rotation.
    return AngleAxis(yaw, Vec3::up()) * AngleAxis(pitch, Vec3::right()) * AngleAxis(roll, Vec3::forward());
}

// Hamilton product: (a * b) * v equals a * (b * v). It does not commute.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    // With a 90 degree yaw and v = (0, 0, 1), t is (1.414, 0, 0); t * w adds (1, 0, 0) and the
    // last cross product adds (0, 0, -1), giving (1, 0, 0).
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion this short has no usable direction, and dividing by m would give huge or NaN
    // components.
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

static Quat FromBasis(const Vec3& X, const Vec3& Y, const Vec3& Z) {
    // Columns X, Y, Z of a rotation matrix.
    float m00 = X.x, m01 = Y.x, m02 = Z.x;
    float m10 = X.y, m11 = Y.y, m12 = Z.y;
    float m20 = X.z, m21 = Y.z, m22 = Z.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves for a component that is large enough and divides by four times it, so s
    // stays well away from 0. A half turn about y has trace -1 and w = 0, which the first formula
    // could not divide by; the m11 branch gets s = 4 and (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Removes the rounding error left by the basis vectors and the divisions.
    return q.normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    // Vec3::normalized returns zero for a very short vector, so a missing direction ends here as
    // no rotation.
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along up: any right vector will do.
        r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
        // The first cross product gives one perpendicular to f, this one gives another. For f = up
        // they are (0, 0, 1) and then (1, 0, 0), so r comes out as plain right.
        r = Vec3::Cross(f, r);
    }
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u needs no normalizing. The operand order keeps
    // the basis right-handed; swapping it would describe a mirror image, which no quaternion can
    // hold.
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    // Matrix entries needed for the yaw * pitch * roll decomposition.
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    // r12 is minus the sine of the pitch. Rounding can push it just past 1, where asin would
    // return NaN.
    float sinPitch = std::clamp(-r12, -1.0f, 1.0f);
    float pitch, yaw, roll;
    // Within about a quarter of a degree of straight up or down, yaw and roll turn about the same
    // axis and cannot be told apart, so the whole turn goes to yaw and roll is 0.
    if (std::fabs(sinPitch) > 0.99999f) {
        pitch = std::asin(sinPitch);
        float r20 = 2 * (q.x * q.z - q.w * q.y);
        float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        yaw = std::atan2(-r20, r00);
        roll = 0;
    } else {
        pitch = std::asin(sinPitch);
        float r02 = 2 * (q.x * q.z + q.w * q.y);
        float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float r10 = 2 * (q.x * q.y + q.w * q.z);
        float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    }
    // asin yields -90 to 90, so a pitch of -30 comes back as 330.
    return {math::Repeat360(pitch * math::RadToDeg), math::Repeat360(yaw * math::RadToDeg),
            math::Repeat360(roll * math::RadToDeg)};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the result
    // lies in 0 to 180. Identity against a 90 degree yaw gives d = 0.7071, whose arc cosine is 45,
    // doubled to 90.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * math::RadToDeg;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = math::Clamp01(t);
    Quat e = b;
    float c = Dot(a, b);
    // Negating b keeps its rotation but puts it on the nearer side, so the blend takes the short
    // way round.
    if (c < 0) {
        e = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // Here theta is below about 1.8 degrees and dividing by its sine would lose precision, or
    // divide by 0 for equal inputs. A straight blend, normalized, is practically the same.
    if (c > 0.9995f) {
        return Quat{a.x + (e.x - a.x) * t, a.y + (e.y - a.y) * t, a.z + (e.z - a.z) * t,
                    a.w + (e.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(c);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb, a.w * wa + e.w * wb};
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps a zero angle out of the division below. Otherwise the step is a fraction of the
    // way: 30 of 90 degrees is t = 1/3, and the cap at 1 prevents overshoot.
    if (angle < 1e-4f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
