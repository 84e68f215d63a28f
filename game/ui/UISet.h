#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// The settings window.
class UISet : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonHelp;
    engine::Ref<engine::UIButton> buttonClose;
    engine::Ref<engine::UIButton> buttonSFX;
    engine::Ref<engine::UIButton> buttonBGM;
    engine::Ref<engine::UIButton> buttonCloudSave;
    engine::Ref<engine::UIButton> buttonCloudLoad;
    engine::Ref<engine::UIButton> buttonExit;
};

}  // namespace game
