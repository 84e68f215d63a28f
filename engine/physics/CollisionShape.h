#pragma once
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A collider's shape placed in the world: an oriented box, or a capsule (a core segment swept by a
// radius; a sphere is a capsule whose segment has no length). The tests are exact, and touching
// shapes overlap.
struct CollisionShape {
    enum class Kind { Box, Capsule };

    Kind kind = Kind::Capsule;
    // Box: centre, unit axes and the half extents along them.
    Vec3 center;
    Vec3 axis[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Vec3 halfExtents;
    // Capsule: the core segment a-b and the radius.
    Vec3 a, b;
    float radius = 0;

    static CollisionShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static CollisionShape Sphere(const Vec3& center, float radius);
    static CollisionShape Capsule(const Vec3& a, const Vec3& b, float radius);

    Bounds bounds() const;
    CollisionShape Translated(const Vec3& d) const;

    static bool Overlap(const CollisionShape& s, const CollisionShape& t);
    // How to move the capsule `c` out of `other`: by `depth` along the unit `normal`. False when they
    // do not overlap (touching is not penetrating). `c` must be a capsule or sphere.
    static bool Penetration(const CollisionShape& c, const CollisionShape& other, Vec3& normal, float& depth);
};

}  // namespace engine
