#include "game/ui/UIRankUpReward.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace game {

DESKRAID_COMPONENT(UIRankUpReward, UIWindow, DESKRAID_FIELD(buttonClose), DESKRAID_FIELD(labelBefore),
                   DESKRAID_FIELD(labelAfter), DESKRAID_FIELD(labelMsg))

}  // namespace game
