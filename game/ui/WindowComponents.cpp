/*
 * Defines a registration function whose body does nothing when called.
 */
#include "game/ui/WindowComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterWindowComponents() {}

}  // namespace game
