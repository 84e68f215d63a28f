/*
 * Makes the game-services manager and the cloud data manager known by type, so content can carry
 * them.
 */
#include "game/services/ServicesComponents.h"

#include "engine/resources/Reflect.h"
#include "game/profile/CloudDataManager.h"
#include "game/services/GameServicesManager.h"

namespace game {

void RegisterServicesComponents() {
    DESKRAID_REGISTER(GameServicesManager);
    DESKRAID_REGISTER(CloudDataManager);
}

}  // namespace game
