#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UILabel;
}

namespace game {

// The notice that the review went up.
class UIRankUp : public UIWindow {
public:
    engine::Ref<engine::UILabel> labelBefore;
    engine::Ref<engine::UILabel> labelAfter;

    using UIWindow::Show;
    void Show() override;
};

}  // namespace game
