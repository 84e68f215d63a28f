#include "game/ui/UITutorial1.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"

namespace game {

DESKRAID_COMPONENT(UITutorial1, UIWindow, DESKRAID_FIELD(buttonNext), DESKRAID_FIELD(buttonClose))

}  // namespace game
