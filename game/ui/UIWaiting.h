#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Label;
}

namespace game {

// A notice without buttons while a cloud operation runs; whoever started the operation closes it.
class UIWaiting : public UIWindow {
public:
    engine::Ref<engine::Label> labelMsg;

    using UIWindow::Show;
    void Show(eUIWindowMsg msg) override;
};

}  // namespace game
