#include "game/ui/UIShopBuy.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace game {

DESKRAID_COMPONENT(UIShopBuy, UIWindow, DESKRAID_FIELD(labelMsg), DESKRAID_FIELD(btnCancel),
                   DESKRAID_FIELD(btnConfirm))

}  // namespace game
