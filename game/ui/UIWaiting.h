#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UILabel;
}

namespace game {

// A notice without buttons while a cloud operation runs; whoever started the operation closes it.
class UIWaiting : public UIWindow {
public:
    engine::Ref<engine::UILabel> labelMsg;

    using UIWindow::Show;
    void Show(eUIWindowMsg msg) override;
};

}  // namespace game
