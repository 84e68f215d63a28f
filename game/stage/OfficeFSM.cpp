/*
 * Destroys the whole entity behind an overlapping collider tagged as a projectile; other overlaps
 * change nothing.
 */
#include "game/stage/OfficeFSM.h"

#include "engine/physics/Collider.h"
#include "engine/resources/Reflect.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(OfficeFSM, engine::Component)

void OfficeFSM::OnOverlapBegin(engine::Collider* other) {
    if (other && other->HasTag(Tags::Projectile)) engine::Destroy(other->entity());
}

}  // namespace game
