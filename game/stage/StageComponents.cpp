#include "game/stage/StageComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterStageComponents() {}

}  // namespace game
