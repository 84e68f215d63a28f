#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule (along world y, `height` including the caps, around `center`) moved only by
// Move. Move slides along solid colliders: every enabled, non-trigger collider except other
// controllers and the colliders attached to this controller. It never ends inside one; it rests
// `skinWidth` away from what it touches.
// For triggers the controller is both a body and a solid capsule collider of its object (its
// isTrigger is ignored). Fields are read at every use, so changing them takes effect at once.
class CapsuleMover : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.01f;

    CapsuleMover() { alwaysSolid_ = true; }

    // Returns true when the capsule touched a solid collider on the way.
    bool Move(const Vec3& motion);
    // What the last Move achieved, per second of the frame it ran in.
    Vec3 velocity() const { return velocity_; }

    CollisionShape worldShape() const override;

protected:
    ShapeFields shapeFields() const override { return {{}, radius, height}; }

private:
    Vec3 velocity_;
};

}  // namespace engine
