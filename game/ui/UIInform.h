#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

namespace game {

// A one-line notice with a close button.
class UIInform : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonClose;
    engine::Ref<engine::UILabel> labelMsg;
};

}  // namespace game
