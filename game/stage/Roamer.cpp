/*
 * Switches the object's own capsule between solid and trigger as colliders tagged as the boss come
 * and go, looking the capsule up on demand so that contacts work even before Start.
 */
#include "game/stage/Roamer.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(Roamer, engine::Component)

engine::CapsuleCollider* Roamer::Own() {
    if (!capsule) capsule = GetComponent<engine::CapsuleCollider>();
    return capsule.Get();
}

void Roamer::Start() { Own(); }

void Roamer::OnTriggerEnter(engine::Collider* other) { OnTriggerStay(other); }

// Repeating the switch on every stay matters when two such colliders overlap the capsule: one
// leaving makes it solid, and the other's next stay opens it again.
void Roamer::OnTriggerStay(engine::Collider* other) {
    if (!other || !other->CompareTag(Tags::Enemy)) return;
    if (engine::CapsuleCollider* own = Own(); own && !own->isTrigger) own->isTrigger = true;
}

void Roamer::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag(Tags::Enemy)) return;
    if (engine::CapsuleCollider* own = Own(); own && own->isTrigger) own->isTrigger = false;
}

}  // namespace game
