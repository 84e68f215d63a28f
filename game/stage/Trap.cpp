/*
 * Springs a trap when a collider tagged as the enemy touches it, then schedules the trap's
 * removal.
 */
#include "game/stage/Trap.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Entity.h"
#include "game/foundation/Names.h"

namespace game {

void SpringTrap(engine::Component& trap, engine::Ref<engine::Animation>& ani, const engine::Collider* other,
                std::string_view clip, float destroyDelay) {
    if (!other || !other->HasTag(Tags::Enemy)) return;
    if (auto* box = trap.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    // Looked up only while the caller's reference is empty; the result stays in it.
    if (!ani) ani = trap.GetComponentInChildren<engine::Animation>();
    if (ani) ani->CrossFade(clip, 0.0f);
    engine::Destroy(trap.entity(), destroyDelay);
}

}  // namespace game
