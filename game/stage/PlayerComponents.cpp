/*
 * Registers five component types with the engine through one function, so the caller needs none of
 * their headers to make them known.
 */
#include "game/stage/PlayerComponents.h"

#include "engine/resources/Reflect.h"
#include "game/stage/CameraLookAt.h"
#include "game/stage/FullScreenUtil.h"
#include "game/stage/PlayerAni.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIJoystick.h"

namespace game {

void RegisterPlayerComponents() {
    DESKRAID_REGISTER(PlayerFSM);
    DESKRAID_REGISTER(PlayerAni);
    DESKRAID_REGISTER(UIJoystick);
    DESKRAID_REGISTER(CameraLookAt);
    DESKRAID_REGISTER(FullScreenUtil);
}

}  // namespace game
