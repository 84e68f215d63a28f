#include "game/ui/UISet.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"

namespace game {

DESKRAID_COMPONENT(UISet, UIWindow, DESKRAID_FIELD(buttonHelp), DESKRAID_FIELD(buttonClose),
                   DESKRAID_FIELD(buttonSFX), DESKRAID_FIELD(buttonBGM), DESKRAID_FIELD(buttonCloudSave),
                   DESKRAID_FIELD(buttonCloudLoad), DESKRAID_FIELD(buttonExit))

}  // namespace game
