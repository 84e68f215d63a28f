#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UILabel;
}

namespace game {

// A notice without buttons while a cloud operation runs.
class UIWaiting : public UIWindow {
public:
    engine::Ref<engine::UILabel> labelMsg;
};

}  // namespace game
