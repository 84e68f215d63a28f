/*
 * Makes the User component known to the engine's component registry.
 */
#include "game/profile/ProfileComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterProfileComponents() {
    DESKRAID_REGISTER(User);
}

}  // namespace game
