/*
 * Builds and combines transforms that act on column vectors, so in a * b it is b that applies
 * first. Each builder starts from the identity a default Mat4 holds and overwrites just the
 * entries it needs, which leaves the bottom row 0, 0, 0, 1.
 */
#pragma once
#include <cmath>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

// A 4x4 matrix in column-major order, the layout GL reads, for the renderer's transforms:
//
//   Mat4 model = Mat4::TRS(t->position(), t->rotation(), t->worldScale());
//   Vec3 p = (viewProj * model).MultiplyPoint(localPoint);
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another: at(1, 3), the y translation, is m[13]. Indices are not
    // checked.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(const Vec3& t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 Scale(const Vec3& s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 Rotate(const Quat& q) {
        Mat4 r;
        // A rotation's columns are the places where it sends the x, y and z axes.
        const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
        r.SetColumn(0, x);
        r.SetColumn(1, y);
        r.SetColumn(2, z);
        return r;
    }
    // Equals Translate * Rotate * Scale without the two products: scaling column 0 by s.x
    // stretches along the object's own x axis before it is turned.
    static Mat4 TRS(const Vec3& t, const Quat& q, const Vec3& s) {
        Mat4 r = Rotate(q);
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) *= s.x;
            r.at(row, 1) *= s.y;
            r.at(row, 2) *= s.z;
        }
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    // Orthographic projection of a view that looks along +z (larger z is farther), to GL clip space.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
        // With nearZ 2 and farZ 10 the z scale is 0.25 and the offset -1.5, so z = 2 lands on -1
        // and z = 10 on 1. Opposite bounds must differ, or these divide by zero.
        Mat4 r;
        r.at(0, 0) = 2 / (right - left);
        r.at(1, 1) = 2 / (top - bottom);
        r.at(2, 2) = 2 / (farZ - nearZ);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    // The inverse of a rotation and translation (no scale): a camera's view matrix.
    static Mat4 View(const Vec3& position, const Quat& rotation) {
        const Quat inv = Quat::Inverse(rotation.normalized());
        Mat4 r = Rotate(inv);
        // inv * (p - position) is inv * p - inv * position, so the offset must be turned before it
        // is negated. An unrotated camera at z = -10 sees the origin at z = 10.
        const Vec3 t = inv * position;
        r.at(0, 3) = -t.x;
        r.at(1, 3) = -t.y;
        r.at(2, 3) = -t.z;
        return r;
    }

    void SetColumn(int col, const Vec3& v) {
        at(0, col) = v.x;
        at(1, col) = v.y;
        at(2, col) = v.z;
    }
    Vec3 Column(int col) const { return {at(0, col), at(1, col), at(2, col)}; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    // A point, with the perspective divide.
    Vec3 MultiplyPoint(const Vec3& p) const {
        const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // A w of 0 has no finite point, so the undivided values come back; a negative w, behind a
        // perspective camera, still divides and flips the signs.
        return w != 0 && w != 1 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }
    // For directions: translation is left out, but scale still changes the length.
    Vec3 MultiplyVector(const Vec3& v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }
};

}  // namespace engine
