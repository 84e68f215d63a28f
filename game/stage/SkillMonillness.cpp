#include "game/stage/SkillMonillness.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "game/stage/Trap.h"

namespace game {

DESKRAID_COMPONENT(SkillMonillness, engine::Component)

void SkillMonillness::Start() {
    ani = GetComponentInChildren<engine::Animation>();
}

void SkillMonillness::OnOverlapBegin(engine::Collider* other) {
    // Once: a second step on it during its last seconds does nothing.
    SpringTrap(*this, ani, other, ACTIVE, DestroyDelay);
}

}  // namespace game
