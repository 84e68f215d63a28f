#include "game/ui/UIReward.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

DESKRAID_COMPONENT(UIReward, UIWindow, DESKRAID_FIELD(buttonClose), DESKRAID_FIELD(spritePortrait),
                   DESKRAID_FIELD(lableName))

}  // namespace game
