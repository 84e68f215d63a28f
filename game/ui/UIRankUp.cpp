#include "game/ui/UIRankUp.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UILabel.h"

namespace game {

DESKRAID_COMPONENT(UIRankUp, UIWindow, DESKRAID_FIELD(labelBefore), DESKRAID_FIELD(labelAfter))

}  // namespace game
