#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// Help page 6.
class UITutorial6 : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonBack;
    engine::Ref<engine::UIButton> buttonNext;
    engine::Ref<engine::UIButton> buttonClose;
};

}  // namespace game
