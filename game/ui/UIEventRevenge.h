#pragma once
#include "game/ui/UIWindow.h"

namespace game {

// The revenge event notice; a pure layout.
class UIEventRevenge : public UIWindow {};

}  // namespace game
