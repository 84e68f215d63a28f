#pragma once
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// The intro pages before the first stage.
class UIIntro : public UIWindow {
public:
    std::vector<engine::Ref<engine::UIButton>> buttonList;
};

}  // namespace game
