#include "game/ui/UIInform.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace game {

DESKRAID_COMPONENT(UIInform, UIWindow, DESKRAID_FIELD(buttonClose), DESKRAID_FIELD(labelMsg))

}  // namespace game
