#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule of total `height` (end caps included) along the local axis `direction` (0 = x, 1 = y,
// 2 = z). A height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    CollisionShape worldShape() const override;

protected:
    ShapeFields shapeFields() const override { return {{}, radius, height, direction}; }
};

}  // namespace engine
