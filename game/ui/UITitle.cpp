#include "game/ui/UITitle.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"

namespace game {

DESKRAID_COMPONENT(UITitle, UIWindow, DESKRAID_FIELD(spriteLoadingBar), DESKRAID_FIELD(buttonStart),
                   DESKRAID_FIELD(buttonHelp))

}  // namespace game
