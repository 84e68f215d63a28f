/*
 * Registers the slot's three fields so a layout can set them.
 */
#include "game/stage/DeskSlot.h"

#include "engine/resources/Reflect.h"

namespace game {

DESKRAID_COMPONENT(DeskSlot, engine::Component, DESKRAID_FIELD(deskType), DESKRAID_FIELD(deskDir),
                   DESKRAID_FIELD(npcType))

}  // namespace game
