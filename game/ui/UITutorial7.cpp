#include "game/ui/UITutorial7.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"

namespace game {

DESKRAID_COMPONENT(UITutorial7, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonClose))

}  // namespace game
