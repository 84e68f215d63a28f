#pragma once
#include <cstddef>

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A moving body. At each fixed step a non-kinematic body integrates its velocity (v += gravity * dt,
// then position += v * dt). There is no collision response: bodies pass through colliders and learn
// about contacts only through triggers, which is all projectiles need. A kinematic body does not move
// by itself and ignores forces; it still makes its colliders trigger contacts.
// AddForce changes the velocity at once: Force and Acceleration act over one fixed step, Force and
// Impulse are divided by the mass, VelocityChange adds as it is.
class Body : public Component {
public:
    Vec3 velocity;
    float mass = 1.0f;
    bool useGravity = true;
    bool kinematic = false;

    Body() = default;
    Body(const Body& o);
    Body& operator=(const Body&) = delete;
    ~Body() override;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class Physics;
    void Step(float dt, const Vec3& gravity);

    size_t worldIndex_ = SIZE_MAX;
};

}  // namespace engine
