// Content names and fields of the physics components.
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Reflect.h"

namespace engine {

// The fields shared by the colliders are listed once, on Collider; the classes based on it list
// only what they add. Ids, world indexes and caches stay out because they are run-time state.
// skinWidth is listed here but not in shapeFields, as worldShape does not read it.
DESKRAID_COMPONENT(Collider, Component, DESKRAID_FIELD(center), DESKRAID_FIELD(isTrigger))
DESKRAID_COMPONENT(BoxCollider, Collider, DESKRAID_FIELD(size))
DESKRAID_COMPONENT(SphereCollider, Collider, DESKRAID_FIELD(radius))
DESKRAID_COMPONENT(CapsuleCollider, Collider, DESKRAID_FIELD(radius), DESKRAID_FIELD(height),
                   DESKRAID_FIELD(direction))
DESKRAID_COMPONENT(CapsuleMover, Collider, DESKRAID_FIELD(radius), DESKRAID_FIELD(height),
                   DESKRAID_FIELD(skinWidth))
DESKRAID_COMPONENT(Body, Component, DESKRAID_FIELD(velocity), DESKRAID_FIELD(mass),
                   DESKRAID_FIELD(useGravity), DESKRAID_FIELD(kinematic))

}  // namespace engine
