#pragma once
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

class EnemyFSM;
class PlayerFSM;

// The game-over window: the continue (a rewarded video, or none with ITEM_NO_AD), the restart of the
// run by the lobby button, and the shop, rank and mission buttons.
//
// Rules worth knowing:
// - A run allows ten continues (UserInfo::ADCount); at ten the continue button is hidden and the lobby
//   button restarts the run without asking.
// - The continue acts only while the player lies caught (state Die); it resets the review to D (C with
//   ITEM_ELITE_ID_CARD) and resumes the same stage, with the clock as it was, through the count-down.
class UIGameOver : public UIWindow {
public:
    bool isFirstOpen = true;
    engine::Ref<PlayerFSM> player;
    engine::Ref<EnemyFSM> enemy;
    engine::Ref<engine::Button> buttonReplay;
    engine::Ref<engine::Button> buttonRank;
    engine::Ref<engine::Button> buttonMission;
    engine::Ref<engine::Button> buttonShop;
    engine::Ref<engine::Button> buttonLobby;
    engine::Ref<engine::Label> labelAdCount;
    engine::Ref<engine::Label> labelMaxSalary;
    engine::Ref<engine::Label> labelTotalSalary;
    engine::Ref<engine::Label> labelStageName;
    engine::Ref<engine::Sprite> spriteNew;

    static constexpr int32_t kContinues = 10;

    using UIWindow::Show;
    void Show() override;
    void ResultRewardAd(bool result);
    engine::Routine PlayContinue();

    void OnReplayButtonClicked();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();
    void OnShopButtonClicked();
    void OnLobbyButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
