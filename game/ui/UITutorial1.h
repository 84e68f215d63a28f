/*
 * Declares the first help page with references to its Next and Close buttons.
 */
#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// Help page 1.
class UITutorial1 : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonNext;
    engine::Ref<engine::UIButton> buttonClose;
};

}  // namespace game
