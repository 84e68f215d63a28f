#include "game/stage/EnemyComponents.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/stage/EnemyAni.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Projectile.h"

namespace game {

void RegisterEnemyComponents() {
    DESKRAID_REGISTER(EnemyFSM);
    DESKRAID_REGISTER(EnemyAni);
    DESKRAID_REGISTER(Projectile);
    // The player calms the boss when he sits and brings him back on a restart.
    PlayerFSM::onEnemySmile = [](engine::GameObject& enemy) {
        if (auto* boss = enemy.GetComponent<EnemyFSM>()) boss->OnSmile();
    };
    PlayerFSM::onEnemyReplay = [](engine::GameObject& enemy) {
        if (auto* boss = enemy.GetComponent<EnemyFSM>()) boss->Replay();
    };
}

}  // namespace game
