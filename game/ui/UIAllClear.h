#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

struct CharData;

// The window after the last stage was passed. It reports the run's salary to the leaderboard when it
// is a new record, grants the first of the characters 3, 4 and 5 not owned yet (at most one per
// all-clear) and restarts the run at stage 1, with or without a character to grant; restart waits
// until that reward has been collected with the reward button.
class UIAllClear : public UIWindow {
public:
    bool isReward = false;
    const CharData* charData = nullptr;
    engine::Ref<engine::Button> buttonReward;
    engine::Ref<engine::Button> buttonRestart;
    engine::Ref<engine::Button> buttonRank;
    engine::Ref<engine::Button> buttonMission;
    engine::Ref<engine::Label> labelMaxSalary;
    engine::Ref<engine::Label> labelTotalSalary;
    engine::Ref<engine::Sprite> spriteNew;

    using UIWindow::Show;
    void Show() override;
    void OnRewardButtonClicked();
    void OnRestartButtonClicked();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();

protected:
    void OnWindowCreated() override;

private:
    // The run was started over by this window: a second showing neither grants nor restarts again.
    bool isRestarted_ = false;
};

}  // namespace game
