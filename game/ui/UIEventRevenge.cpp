/*
 * Registers a component whose behaviour all comes from its base.
 */
#include "game/ui/UIEventRevenge.h"

#include "engine/resources/Reflect.h"

namespace game {

DESKRAID_COMPONENT(UIEventRevenge, UIWindow)

}  // namespace game
