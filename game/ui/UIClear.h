#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/foundation/AudioEnums.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

class PlayerFSM;

// The results window at the end of a stage: passed or failed, the salaries, the review, the rewarded
// video for one grade and a money bonus, the pending event stage's toggle, and the ways on.
//
// Rules worth knowing:
// - The one-time effects of Show (review increase, leaderboard report, interstitial chance) happen on
//   the first opening only; the shop clears isFirstOpen on the way out, so coming back repeats only the
//   display.
// - The rewarded video can be watched once per grade, up to S; at S the button is disabled and gray.
// - The reward runs from the ad network's callback, on a later frame; the window holds itself weakly
//   there, as the scene may have gone meanwhile.
class UIClear : public UIWindow {
public:
    bool isFirstOpen = true;
    engine::Ref<PlayerFSM> player;
    engine::Ref<engine::Button> buttonLobby;
    engine::Ref<engine::Button> buttonRank;
    engine::Ref<engine::Button> buttonMission;
    engine::Ref<engine::Button> buttonShop;
    engine::Ref<engine::Button> buttonPlay;
    engine::Ref<engine::Button> buttonAd;
    engine::Ref<engine::Button> buttonEvent;
    engine::Ref<engine::Label> labelHumor;
    engine::Ref<engine::Label> labelMaxSalary;
    engine::Ref<engine::Label> labelTotalSalary;
    engine::Ref<engine::Label> labelNowSalary;
    engine::Ref<engine::Label> labelReview;
    engine::Ref<engine::Label> labelADDesc;
    engine::Ref<engine::Label> labelUnlock;
    engine::Ref<engine::Sprite> spriteNew;
    engine::Ref<engine::Entity> effectClear;
    engine::Ref<engine::Entity> effectFail;
    engine::Ref<engine::Entity> effectEvent;
    engine::Ref<engine::Sprite> spriteEventCheckbox;

    using UIWindow::Show;
    void Show() override;
    // What clearing `clearedStage` opened, now that the profile is at `reachedStage`: the skills that
    // floor brings (unless the shop's key card opened them all) and the floor itself, in one line;
    // empty when the profile did not move on.
    static std::string UnlockLine(int32_t clearedStage, int32_t reachedStage);
    engine::Routine ShowReviewUp();
    engine::Routine ShowReviewUpReward();
    void ResultRewardAd(bool result);
    void DisableRewardADButton();
    bool IsAD();
    engine::Routine ShowInterstitialAD(bool isReview, eSoundType sting);

    void OnLobbyButtonClicked();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();
    void OnShopButtonClicked();
    void OnPlayButtonClicked();
    void OnAdButtonClicked();
    void OnEventButtonClicked();

    void Update() override;

protected:
    void OnWindowCreated() override;

private:
    std::string unlockLine_;  // worked out at the first opening, kept for a return from the shop
};

}  // namespace game
