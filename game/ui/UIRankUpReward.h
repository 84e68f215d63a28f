#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// The review and money earned by a rewarded video.
class UIRankUpReward : public UIWindow {
public:
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Label> labelBefore;
    engine::Ref<engine::Label> labelAfter;
    engine::Ref<engine::Label> labelMsg;

    using UIWindow::Show;
    void Show(eUIWindowMsg msg) override;
    void OnCloseButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
