#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Label;
}

namespace game {

// The notice that the review went up.
class UIRankUp : public UIWindow {
public:
    engine::Ref<engine::Label> labelBefore;
    engine::Ref<engine::Label> labelAfter;

    using UIWindow::Show;
    void Show() override;
};

}  // namespace game
