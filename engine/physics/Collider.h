#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Vec3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CollisionShape.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

// Base of the box, sphere and capsule colliders (and of CharacterController). A collider is in the
// physics world while it is enabled on an active object: it joins in OnEnable and leaves in OnDisable,
// so subclasses that override those must call the base. `center` is in the object's local space; the
// world shape follows the object's position, rotation and lossy scale (radii use the largest scale
// component, so keep scale roughly uniform). See Physics.h for how triggers work.
class Collider : public Component {
public:
    Vec3 center;
    bool isTrigger = false;

    ~Collider() override;
    Collider& operator=(const Collider&) = delete;

    virtual CollisionShape worldShape() const = 0;
    Bounds bounds() const { return worldShape().bounds(); }

    // The nearest enabled Rigidbody or CharacterController on this object or a parent; null for a
    // static collider.
    Component* attachedBody() const;
    Rigidbody* attachedRigidbody() const;

    // Creation order; it orders pairs and therefore trigger events.
    uint64_t id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    Collider(const Collider& o);

    bool alwaysSolid_ = false;  // set by the controller, whose capsule is never a trigger

private:
    friend class Physics;
    friend class CharacterController;
    uint64_t id_;
    size_t worldIndex_ = SIZE_MAX;
};

}  // namespace engine
