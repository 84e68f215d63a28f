/*
 * Places the sphere in the world; the largest absolute scale component sizes it, so radius 0.5 at
 * scale (1, -4, 2) becomes 2.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

CollisionShape SphereCollider::worldShape() const {
    const Transform* t = transform();
    Vec3 s = t->worldScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return CollisionShape::Sphere(t->TransformPoint(center), radius * scale);
}

}  // namespace engine
