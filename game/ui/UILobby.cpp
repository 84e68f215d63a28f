#include "game/ui/UILobby.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

DESKRAID_COMPONENT(UILobby, UIWindow, DESKRAID_FIELD(spritePortrait), DESKRAID_FIELD(labelName),
                   DESKRAID_FIELD(labelGameMoney), DESKRAID_FIELD(buttonPlay), DESKRAID_FIELD(buttonRank),
                   DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonSet),
                   DESKRAID_FIELD(buttonAddSlot), DESKRAID_FIELD(buttonShopGameMoney))

}  // namespace game
