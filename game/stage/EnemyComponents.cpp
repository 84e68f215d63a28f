#include "game/stage/EnemyComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterEnemyComponents() {}

}  // namespace game
