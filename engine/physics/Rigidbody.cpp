/*
 * Adds a body to Physics while it is enabled, and turns forces and gravity into velocity, which
 * Step then turns into movement of the Transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace engine {

// worldIndex_ is left at SIZE_MAX, so a copy does not share the place of the original.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      velocity(o.velocity),
      mass(o.mass),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic) {}

Rigidbody::~Rigidbody() {
    Physics::Remove(this);
}

void Rigidbody::OnEnable() {
    Physics::Add(this);
}
void Rigidbody::OnDisable() {
    Physics::Remove(this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // A mass of zero or less gives an inverse of 0, so Force and Impulse then change nothing.
    float invMass = mass > 0 ? 1.0f / mass : 0.0f;
    float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force:
            // Mass 2, step 0.02, force 10: adds 10 * 0.02 / 2 = 0.1.
            velocity += force * (dt * invMass);
            break;
        case ForceMode::Acceleration:
            velocity += force * dt;
            break;
        case ForceMode::Impulse:
            velocity += force * invMass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::Step(float dt, const Vec3& gravity) {
    if (isKinematic) return;
    if (useGravity) velocity += gravity * dt;
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
}

}  // namespace engine
