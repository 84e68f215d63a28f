/*
 * Registers the boss's state machine, its clip companion and the projectile component he throws
 * with, for content.
 */
#include "game/stage/EnemyComponents.h"

#include "engine/resources/Reflect.h"
#include "game/stage/EnemyAni.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/Projectile.h"

namespace game {

void RegisterEnemyComponents() {
    DESKRAID_REGISTER(EnemyFSM);
    DESKRAID_REGISTER(EnemyAni);
    DESKRAID_REGISTER(Projectile);
}

}  // namespace game
