#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// The daily attendance reward.
class UIAttendance : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonReward;
    engine::Ref<engine::UIButton> buttonClose;
};

}  // namespace game
