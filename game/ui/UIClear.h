#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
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
    engine::Ref<engine::UIButton> buttonLobby;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UIButton> buttonShop;
    engine::Ref<engine::UIButton> buttonPlay;
    engine::Ref<engine::UIButton> buttonAd;
    engine::Ref<engine::UIButton> buttonEvent;
    engine::Ref<engine::UILabel> labelHumor;
    engine::Ref<engine::UILabel> labelMaxSalary;
    engine::Ref<engine::UILabel> labelTotalSalary;
    engine::Ref<engine::UILabel> labelNowSalary;
    engine::Ref<engine::UILabel> labelReview;
    engine::Ref<engine::UILabel> labelADDesc;
    engine::Ref<engine::UISprite> spriteNew;
    engine::Ref<engine::GameObject> effectClear;
    engine::Ref<engine::GameObject> effectFail;
    engine::Ref<engine::GameObject> effectEvent;
    engine::Ref<engine::UISprite> spriteEventCheckbox;

    using UIWindow::Show;
    void Show() override;
    engine::Routine ShowReviewUp();
    engine::Routine ShowReviewUpReward();
    void ResultRewardAd(bool result);
    void DisableRewardADButton();
    bool IsAD();
    engine::Routine ShowInterstitialAD(bool isReview);

    void OnLobbyButtonClicked();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();
    void OnShopButtonClicked();
    void OnPlayButtonClicked();
    void OnAdButtonClicked();
    void OnEventButtonClicked();

    void Update() override;

protected:
    void OnCreate() override;
};

}  // namespace game
