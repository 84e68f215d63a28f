/*
 * Stores a box as centre and full size, deriving its corners whenever a test needs them. Sizes
 * should not be negative, or min would exceed max and Contains would reject every point.
 */
#pragma once
#include "engine/core/Vec3.h"

namespace engine {

// Axis-aligned box in world space. Touching boxes intersect.
struct Bounds {
    Vec3 center;
    Vec3 size;

    constexpr Bounds() = default;
    constexpr Bounds(const Vec3& c, const Vec3& s) : center(c), size(s) {}
    // Corners at 1 and 5 on an axis give centre 3 and size 4.
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, mx - mn}; }

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }

    bool Intersects(const Bounds& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
    bool Contains(const Vec3& p) const {
        Vec3 a0 = min(), a1 = max();
        return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
    }
};

}  // namespace engine
