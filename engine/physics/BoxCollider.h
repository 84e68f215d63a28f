#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units) around `center`, turning with the object.
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();

    CollisionShape worldShape() const override;

protected:
    ShapeFields shapeFields() const override { return {size}; }
};

}  // namespace engine
