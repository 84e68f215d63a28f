#include "game/ui/UIWaiting.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UILabel.h"

namespace game {

DESKRAID_COMPONENT(UIWaiting, UIWindow, DESKRAID_FIELD(labelMsg))

}  // namespace game
