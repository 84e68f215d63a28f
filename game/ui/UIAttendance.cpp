#include "game/ui/UIAttendance.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"

namespace game {

DESKRAID_COMPONENT(UIAttendance, UIWindow, DESKRAID_FIELD(buttonReward), DESKRAID_FIELD(buttonClose))

}  // namespace game
