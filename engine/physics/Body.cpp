/*
 * Keeps a body registered with the physics world while it is active. AddForce only changes
 * velocity, which Step then turns into movement through the transform.
 */
#include "engine/physics/Body.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace engine {

// The copy keeps the default worldIndex_, so it counts as unregistered until its own OnActivate.
Body::Body(const Body& o)
    : Component(o), velocity(o.velocity), mass(o.mass), useGravity(o.useGravity), kinematic(o.kinematic) {}

Body::~Body() {
    Physics::Remove(this);
}

void Body::OnActivate() {
    Physics::Add(this);
}
void Body::OnDeactivate() {
    Physics::Remove(this);
}

void Body::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic) return;
    // A mass of zero or less makes Force and Impulse do nothing.
    float invMass = mass > 0 ? 1.0f / mass : 0.0f;
    float dt = Time::fixedStep();
    switch (mode) {
        case ForceMode::Force:
            // With mass 2 and a 0.02 step, a force of 10 adds 0.1.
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

void Body::Step(float dt, const Vec3& gravity) {
    if (kinematic) return;
    if (useGravity) velocity += gravity * dt;
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
}

}  // namespace engine
