/*
 * Switches its own capsule between solid and trigger by the overlaps with colliders tagged as the
 * enemy. Own looks the capsule up on demand, so the callbacks also work before Start.
 */
#include "game/stage/Roamer.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(Roamer, engine::Component)

engine::CapsuleCollider* Roamer::Own() {
    if (!capsule) capsule = GetComponent<engine::CapsuleCollider>();
    return capsule.Get();
}

void Roamer::Start() {
    Own();
}

void Roamer::OnOverlapBegin(engine::Collider* other) {
    OnOverlapStay(other);
}

// Repeats the switch during the contact, so the capsule becomes a trigger again if something made
// it solid meanwhile; the isTrigger test avoids needless writes.
void Roamer::OnOverlapStay(engine::Collider* other) {
    if (!other || !other->HasTag(Tags::Enemy)) return;
    if (engine::CapsuleCollider* own = Own(); own && !own->isTrigger) own->isTrigger = true;
}

void Roamer::OnOverlapEnd(engine::Collider* other) {
    if (!other || !other->HasTag(Tags::Enemy)) return;
    if (engine::CapsuleCollider* own = Own(); own && own->isTrigger) own->isTrigger = false;
}

}  // namespace game
