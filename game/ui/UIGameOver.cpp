#include "game/ui/UIGameOver.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

DESKRAID_COMPONENT(UIGameOver, UIWindow, DESKRAID_FIELD(buttonReplay), DESKRAID_FIELD(buttonRank),
                   DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonLobby),
                   DESKRAID_FIELD(labelAdCount), DESKRAID_FIELD(labelMaxSalary),
                   DESKRAID_FIELD(labelTotalSalary), DESKRAID_FIELD(labelStageName),
                   DESKRAID_FIELD(spriteNew))

}  // namespace game
