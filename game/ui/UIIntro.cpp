#include "game/ui/UIIntro.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"

namespace game {

DESKRAID_COMPONENT(UIIntro, UIWindow, DESKRAID_FIELD(buttonList))

}  // namespace game
