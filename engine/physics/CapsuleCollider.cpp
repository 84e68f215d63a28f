/*
 * Turns the capsule's local fields and its transform into a world-space core segment and radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

CollisionShape CapsuleCollider::worldShape() const {
    const Transform* t = transform();
    Vec3 s = t->worldScale();
    Vec3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    int dir = std::clamp(direction, 0, 2);
    Vec3 local = dir == 0 ? Vec3::right() : (dir == 1 ? Vec3::up() : Vec3::forward());
    float axisScale = dir == 0 ? scale.x : (dir == 1 ? scale.y : scale.z);
    float r = radius * std::max({scale.x, scale.y, scale.z});
    // Half the core segment without the caps: at scale 1, height 2 and radius 0.5 give 0.5, while
    // height 0.8 gives 0.
    float half = std::max(0.0f, height * axisScale * 0.5f - r);
    Vec3 c = t->TransformPoint(center);
    Vec3 axis = t->rotation() * local;
    return CollisionShape::Capsule(c - axis * half, c + axis * half, r);
}

}  // namespace engine
