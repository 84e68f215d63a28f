/*
 * Registers a window that adds no behaviour to its base.
 */
#include "game/ui/UICoin.h"

#include "engine/resources/Reflect.h"

namespace game {

DESKRAID_COMPONENT(UICoin, UIWindow)

}  // namespace game
