#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CollisionShape.h"
#include "engine/scene/Component.h"

namespace engine {

// Base of the box, sphere and capsule colliders (and of CapsuleMover). A collider is in the
// physics world while it is enabled on an active object: it joins in OnActivate and leaves in OnDeactivate,
// so subclasses that override those must call the base. `center` is in the object's local space; the
// world shape follows the object's position, rotation and world scale (radii use the largest scale
// component, so keep scale roughly uniform). See Physics.h for how triggers work.
class Collider : public Component {
public:
    Vec3 center;
    bool isTrigger = false;

    ~Collider() override;
    Collider& operator=(const Collider&) = delete;

    virtual CollisionShape worldShape() const = 0;
    Bounds bounds() const { return worldShape().bounds(); }
    // worldShape as of now, worked out again only when the object or a parent moved or a field of
    // the shape changed since the last call; what the physics step and Move read.
    const CollisionShape& placedShape() const;
    const Bounds& placedBounds() const {
        placedShape();
        return placedBounds_;
    }

    // The nearest enabled Body or CapsuleMover on this object or a parent; null for a
    // static collider. The candidates are remembered until a component or parent changes; only
    // whether each is enabled is checked at every call.
    Component* attachedBody() const;

    // Creation order; it orders pairs and therefore trigger events.
    uint64_t id() const { return id_; }

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    Collider();
    Collider(const Collider& o);

    bool alwaysSolid_ = false;  // set by the controller, whose capsule is never a trigger

    // The fields worldShape reads besides `center`; a change in any of them makes placedShape stale.
    struct ShapeFields {
        Vec3 size;
        float radius = 0, height = 0;
        int direction = 0;
        bool operator==(const ShapeFields&) const = default;
    };
    virtual ShapeFields shapeFields() const = 0;

private:
    friend class Physics;
    friend class CapsuleMover;
    uint64_t id_;
    size_t worldIndex_ = SIZE_MAX;

    // Caches, never copied: a copy starts with none.
    mutable CollisionShape placed_;
    mutable Bounds placedBounds_;
    mutable uint64_t placedStamp_ = 0;  // the transform's world stamp it was placed at; 0 for never
    mutable Vec3 placedCenter_;
    mutable ShapeFields placedFields_;
    mutable std::vector<Component*> bodies_;  // candidates, nearest first
    mutable uint64_t bodiesVersion_ = 0;
};

}  // namespace engine
