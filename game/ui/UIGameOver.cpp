/*
 * Fills the game-over window from the profile and the running stage, and carries out what its
 * buttons ask for. A continue runs from the replay click to ResultRewardAd, directly or through
 * the video's callback, and then to the PlayContinue routine, which revives player and enemy and
 * hands over to the count-down. The profile's ADCount ties the parts together: ResultRewardAd
 * raises it, while Show and the lobby button read it to tell whether a continue is left.
 */
#include "game/ui/UIGameOver.h"

#include "engine/resources/Reflect.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/STRING.h"
#include "game/foundation/Format.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UIGameOver, UIWindow, DESKRAID_FIELD(buttonReplay), DESKRAID_FIELD(buttonRank),
                   DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonLobby),
                   DESKRAID_FIELD(labelAdCount), DESKRAID_FIELD(labelMaxSalary),
                   DESKRAID_FIELD(labelTotalSalary), DESKRAID_FIELD(labelStageName),
                   DESKRAID_FIELD(spriteNew))
DESKRAID_METHOD(UIGameOver, OnReplayButtonClicked);
DESKRAID_METHOD(UIGameOver, OnRankButtonClicked);
DESKRAID_METHOD(UIGameOver, OnMissionButtonClicked);
DESKRAID_METHOD(UIGameOver, OnShopButtonClicked);
DESKRAID_METHOD(UIGameOver, OnLobbyButtonClicked);

using namespace WindowActions;

void UIGameOver::OnWindowCreated() {
    // Either lookup may find nothing and leave its reference empty, so later uses test player and
    // enemy first.
    if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
        player = go->GetComponent<PlayerFSM>();
    if (engine::Entity* go = engine::Entity::Find(ObjectNames::Enemy)) enemy = go->GetComponent<EnemyFSM>();
    // The handlers are given by name, so renaming one means changing its string here and its
    // registration above.
    BindClick(buttonReplay.Get(), this, "UIGameOver", "OnReplayButtonClicked");
    BindClick(buttonRank.Get(), this, "UIGameOver", "OnRankButtonClicked");
    BindClick(buttonMission.Get(), this, "UIGameOver", "OnMissionButtonClicked");
    BindClick(buttonShop.Get(), this, "UIGameOver", "OnShopButtonClicked");
    BindClick(buttonLobby.Get(), this, "UIGameOver", "OnLobbyButtonClicked");
}

void UIGameOver::Show() {
    UIWindow::Show();
    Play(eSoundType::GameOver);
    const UserInfo& info = USER::INFO();
    // With 3 continues used the label gets 7; at 10 the button goes, so the label is never written
    // with 0.
    if (info.ADCount >= kContinues) {
        Util::SetActive(buttonReplay.Get(), false);
    } else {
        Util::SetActive(buttonReplay.Get(), true);
        if (labelAdCount)
            labelAdCount->text = Format::Apply(STRING::GET("text_ui_lbl_ad_count", "{0}"),
                                               {static_cast<int64_t>(kContinues - info.ADCount)});
    }
    User* user = User::INSTANCE();
    if (user && user->IsNewRecord) {
        // OnShopButtonClicked clears isFirstOpen, so a return from the shop shows the new-record
        // mark again without a second leaderboard report.
        if (isFirstOpen) user->SaveLeaderboard();
        Util::SetActive(spriteNew.Get(), true);
    } else {
        Util::SetActive(spriteNew.Get(), false);
    }
    if (labelMaxSalary) labelMaxSalary->text = Util::GetGameMoneyString(info.MaxSalary);
    if (labelTotalSalary) labelTotalSalary->text = Util::GetGameMoneyString(info.TotalSalary);
    GameManager* game = GameManager::INSTANCE();
    if (labelStageName && game && game->stage)
        labelStageName->text = STRING::GET(game->stage->Info.Name, "{0}");
}

void UIGameOver::OnReplayButtonClicked() {
    Play(eSoundType::Click);
    if (!player || player->state != PlayerFSM::State::Die) return;
    User* user = User::INSTANCE();
    // Owners of ITEM_NO_AD continue at once. The false is no refusal: ResultRewardAd does not read
    // its argument.
    if (user && user->IsChargeItem(eItemStringIndex::ITEM_NO_AD)) {
        ResultRewardAd(false);
        return;
    }
    // The result comes through a callback, so the window is held by a reference that is tested
    // before use.
    engine::Ref<UIGameOver> self(this);
    WatchRewardedVideo([self](bool result) {
        if (self) self->ResultRewardAd(result);
    });
}

void UIGameOver::ResultRewardAd(bool) {
    if (User* user = User::INSTANCE()) {
        UserInfo& info = user->Info;
        // The grade is set outright, whatever it was before the player was caught.
        info.Review = user->IsChargeItem(eItemStringIndex::ITEM_ELITE_ID_CARD) ? eReview::C : eReview::D;
        info.ADCount += 1;
    }
    StartRoutine(PlayContinue());
}

engine::Routine UIGameOver::PlayContinue() {
    co_await engine::Delay(0.1f);
    // Both are put back before the count-down opens. Play does not resume here: UICount::Close
    // sets the time scale to 1 and starts the stage timer.
    if (player) player->Replay();
    if (enemy) enemy->Replay();
    CloseWindow(eUIWindowType::UIGameOver);
    ShowWindow(eUIWindowType::UICount);
}

void UIGameOver::OnLobbyButtonClicked() {
    // Restarting with continues left gives them up, so the player is asked first.
    if (USER::INFO().ADCount < kContinues) {
        MESSAGE::Show(eMessageType::OKCancel, STRING::GET("text_ui_msg_game_restart", "{0}"),
                      [](eMessageResultType result) {
                          // Any answer but OK leaves the run as it is. The lambda captures
                          // nothing, so it does not depend on this window still being there.
                          if (result != eMessageResultType::OK) return;
                          if (User* user = User::INSTANCE()) user->Restart();
                          GameManager::LoadScene();
                      });
    } else {
        if (User* user = User::INSTANCE()) user->Restart();
        GameManager::LoadScene();
    }
    Play(eSoundType::Click);
}

void UIGameOver::OnShopButtonClicked() {
    // Has to be cleared before the window comes back, as Show reads it to decide on the
    // leaderboard report.
    isFirstOpen = false;
    CloseWindow(eUIWindowType::UIGameOver);
    ShowWindow(eUIWindowType::UIShop, eUIWindowType::UIGameOver);
    Play(eSoundType::Click);
}

void UIGameOver::OnRankButtonClicked() {
    OpenRank();
}

void UIGameOver::OnMissionButtonClicked() {
    OpenMission();
}

}  // namespace game
