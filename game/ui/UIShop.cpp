#include "game/ui/UIShop.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace game {

DESKRAID_COMPONENT(UIShop, UIWindow, DESKRAID_FIELD(labelGameMoney), DESKRAID_FIELD(labelGem),
                   DESKRAID_FIELD(buttonClose))

}  // namespace game
