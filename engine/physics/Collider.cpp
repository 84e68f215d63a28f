#include "engine/physics/Collider.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
uint64_t NextColliderId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Collider::Collider() : id_(NextColliderId()) {}

Collider::Collider(const Collider& o)
    : Component(o),
      center(o.center),
      isTrigger(o.isTrigger),
      alwaysSolid_(o.alwaysSolid_),
      id_(NextColliderId()) {}

// Normally OnDisable has already taken it out; this is the fallback for objects freed without it.
Collider::~Collider() {
    Physics::Remove(this, false);
}

void Collider::OnEnable() {
    Physics::Add(this);
}
void Collider::OnDisable() {
    Physics::Remove(this, true);
}

Component* Collider::attachedBody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        for (auto& owned : t->gameObject()->components()) {
            Component* c = owned.get();
            if (!c->isActiveAndEnabled()) continue;
            if (dynamic_cast<Rigidbody*>(c) || dynamic_cast<CharacterController*>(c)) return c;
        }
    }
    return nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    return dynamic_cast<Rigidbody*>(attachedBody());
}

}  // namespace engine
