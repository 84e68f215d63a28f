/*
 * Destroys the whole game object of a collider tagged Projectile when it enters; null and other
 * tags are ignored.
 */
#include "game/stage/OfficeFSM.h"

#include "engine/physics/Collider.h"
#include "engine/resources/Reflect.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(OfficeFSM, engine::Component)

void OfficeFSM::OnTriggerEnter(engine::Collider* other) {
    if (other && other->CompareTag(Tags::Projectile)) engine::Destroy(other->gameObject());
}

}  // namespace game
