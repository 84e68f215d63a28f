#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

namespace game {

// The review and money earned by a rewarded video.
class UIRankUpReward : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonClose;
    engine::Ref<engine::UILabel> labelBefore;
    engine::Ref<engine::UILabel> labelAfter;
    engine::Ref<engine::UILabel> labelMsg;

    using UIWindow::Show;
    void Show(eUIWindowMsg msg) override;
    void OnCloseButtonClicked();

protected:
    void OnCreate() override;
};

}  // namespace game
