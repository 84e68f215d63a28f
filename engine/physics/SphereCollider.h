/*
 * A sphere around the collider's center, with its radius in local units before scaling.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    CollisionShape worldShape() const override;

protected:
    ShapeFields shapeFields() const override { return {{}, radius}; }
};

}  // namespace engine
