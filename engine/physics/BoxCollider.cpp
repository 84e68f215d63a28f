/*
 * Builds the world box from the transform, using absolute scale so a mirrored object does not get
 * negative half extents.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

CollisionShape BoxCollider::worldShape() const {
    const Transform* t = transform();
    Vec3 s = t->worldScale();
    Vec3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    return CollisionShape::Box(t->TransformPoint(center), t->rotation(), Vec3::Scale(size * 0.5f, scale));
}

}  // namespace engine
