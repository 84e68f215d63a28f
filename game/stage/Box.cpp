/*
 * Switches the object's own BoxCollider between solid and trigger as enemy colliders come and go.
 * No count is kept: when one of two leaves, the box turns solid, and the next stay callback from
 * the other opens it again.
 */
#include "game/stage/Box.h"

#include "engine/physics/BoxCollider.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(Box, engine::Component)

engine::BoxCollider* Box::Own() {
    // Looked up on first need, so a contact that arrives before Start still finds it.
    if (!box) box = GetComponent<engine::BoxCollider>();
    return box.Get();
}

void Box::Start() {
    Own();
}

void Box::OnOverlapBegin(engine::Collider* other) {
    OnOverlapStay(other);
}

void Box::OnOverlapStay(engine::Collider* other) {
    if (!other || !other->HasTag(Tags::Enemy)) return;
    if (engine::BoxCollider* own = Own(); own && !own->isTrigger) own->isTrigger = true;
}

void Box::OnOverlapEnd(engine::Collider* other) {
    if (!other || !other->HasTag(Tags::Enemy)) return;
    if (engine::BoxCollider* own = Own(); own && own->isTrigger) own->isTrigger = false;
}

}  // namespace game
