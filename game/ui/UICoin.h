#pragma once
#include "game/ui/UIWindow.h"

namespace game {

// The salary coin notice; a pure layout.
class UICoin : public UIWindow {};

}  // namespace game
