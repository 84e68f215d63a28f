#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

struct CharData;

// The window after the last stage was passed. It grants the first of the characters 3, 4 and 5 not
// owned yet (at most one per all-clear) and restarts the run at stage 1; restart waits until that
// reward has been collected with the reward button.
class UIAllClear : public UIWindow {
public:
    bool isReward = false;
    const CharData* charData = nullptr;
    engine::Ref<engine::UIButton> buttonReward;
    engine::Ref<engine::UIButton> buttonRestart;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UILabel> labelMaxSalary;
    engine::Ref<engine::UILabel> labelTotalSalary;
    engine::Ref<engine::UISprite> spriteNew;

    using UIWindow::Show;
    void Show() override;
    void OnRewardButtonClicked();
    void OnRestartButtonClicked();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();

protected:
    void OnCreate() override;
};

}  // namespace game
