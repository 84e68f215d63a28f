#include "game/stage/SkillComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterSkillComponents() {}

}  // namespace game
