#include "game/stage/Banana.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "game/stage/Trap.h"

namespace game {

DESKRAID_COMPONENT(Banana, engine::Component)

void Banana::Start() {
    ani = GetComponentInChildren<engine::Animation>();
}

void Banana::OnOverlapBegin(engine::Collider* other) {
    // Once: a second step on it during its last seconds does nothing.
    SpringTrap(*this, ani, other, ACTIVE, DestroyDelay);
}

}  // namespace game
