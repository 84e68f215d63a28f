#include "game/stage/PlayerComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterPlayerComponents() {}

}  // namespace game
