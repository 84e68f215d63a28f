/*
 * Hands three component types to the engine's registration macro, one call each.
 */
#include "game/data/DataComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterDataComponents() {
    DESKRAID_REGISTER(DataManager);
    DESKRAID_REGISTER(UIString);
    DESKRAID_REGISTER(MeshString);
}

}  // namespace game
