/*
 * Puts the stage's component types into the reflection registry; a new type needs its own line
 * here to be included.
 */
#include "game/stage/StageComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterStageComponents() {
    DESKRAID_REGISTER(GameManager);
    DESKRAID_REGISTER(DeskSlot);
    DESKRAID_REGISTER(DeskFSM);
    DESKRAID_REGISTER(NpcFSM);
    DESKRAID_REGISTER(NpcAni);
    DESKRAID_REGISTER(OfficeFSM);
    DESKRAID_REGISTER(OfficeLook);
    DESKRAID_REGISTER(Event);
}

}  // namespace game
