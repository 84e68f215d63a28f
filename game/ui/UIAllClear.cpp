#include "game/ui/UIAllClear.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

DESKRAID_COMPONENT(UIAllClear, UIWindow, DESKRAID_FIELD(buttonReward), DESKRAID_FIELD(buttonRestart),
                   DESKRAID_FIELD(buttonRank), DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(labelMaxSalary),
                   DESKRAID_FIELD(labelTotalSalary), DESKRAID_FIELD(spriteNew))

}  // namespace game
