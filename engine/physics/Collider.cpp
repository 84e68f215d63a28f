/*
 * Ties a collider's place in the physics world to its activation, and caches its placed shape and
 * its candidate bodies. Both caches are checked on use and refilled only when a stamp, version or
 * field differs.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Body.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
uint64_t NextColliderId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Collider::Collider() : id_(NextColliderId()) {}

// A copy takes a fresh id, since pairs are keyed by id, and starts outside the world with empty
// caches.
Collider::Collider(const Collider& o)
    : Component(o),
      center(o.center),
      isTrigger(o.isTrigger),
      alwaysSolid_(o.alwaysSolid_),
      id_(NextColliderId()) {}

// Normally OnDeactivate has already taken it out; this is the fallback for objects freed without it.
Collider::~Collider() {
    // No exit events from here: the derived part of the object is already gone.
    Physics::Remove(this, false);
}

void Collider::OnActivate() {
    Physics::Add(this);
}
void Collider::OnDeactivate() {
    Physics::Remove(this, true);
}

const CollisionShape& Collider::placedShape() const {
    const uint64_t stamp = transform()->worldStamp();
    const ShapeFields fields = shapeFields();
    // The center is compared separately because ShapeFields does not hold it.
    if (stamp != placedStamp_ || center != placedCenter_ || !(fields == placedFields_)) {
        placed_ = worldShape();
        placedBounds_ = placed_.bounds();
        placedStamp_ = stamp;
        placedCenter_ = center;
        placedFields_ = fields;
    }
    return placed_;
}

Component* Collider::attachedBody() const {
    if (bodiesVersion_ != Entity::structureVersion()) {
        bodies_.clear();
        // Walking from this object upwards stores the nearest candidates first, so the loop below
        // can return the first running one.
        for (Transform* t = transform(); t; t = t->parent())
            for (auto& owned : t->entity()->components())
                if (dynamic_cast<Body*>(owned.get()) || dynamic_cast<CapsuleMover*>(owned.get()))
                    bodies_.push_back(owned.get());
        bodiesVersion_ = Entity::structureVersion();
    }
    for (Component* c : bodies_)
        if (c->IsRunning()) return c;
    return nullptr;
}

}  // namespace engine
