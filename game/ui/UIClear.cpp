/*
 * Shows the result of a played stage and applies its consequences. Show compares the player's
 * salary with the stage's target, picks the effects and sound, raises the review where the stage
 * calls for it, fills the labels and may schedule an ad. The timed parts run as routines beside
 * the window. isFirstOpen guards the steps that may happen once per result, since the window can
 * be shown again after the shop. The event button edits the profile's EventType, and the rewarded
 * ad raises the review and the salary.
 */
#include "game/ui/UIClear.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/resources/Reflect.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/data/SkillDataAccess.h"
#include "game/data/StageDataAccess.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Format.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/services/AdsComponents.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UIClear, UIWindow, DESKRAID_FIELD(buttonLobby), DESKRAID_FIELD(buttonRank),
                   DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonPlay),
                   DESKRAID_FIELD(buttonAd), DESKRAID_FIELD(buttonEvent), DESKRAID_FIELD(labelHumor),
                   DESKRAID_FIELD(labelMaxSalary), DESKRAID_FIELD(labelTotalSalary),
                   DESKRAID_FIELD(labelNowSalary), DESKRAID_FIELD(labelReview), DESKRAID_FIELD(labelADDesc),
                   DESKRAID_FIELD(labelUnlock), DESKRAID_FIELD(spriteNew), DESKRAID_FIELD(effectClear),
                   DESKRAID_FIELD(effectFail), DESKRAID_FIELD(effectEvent),
                   DESKRAID_FIELD(spriteEventCheckbox))
DESKRAID_METHOD(UIClear, OnLobbyButtonClicked);
DESKRAID_METHOD(UIClear, OnRankButtonClicked);
DESKRAID_METHOD(UIClear, OnMissionButtonClicked);
DESKRAID_METHOD(UIClear, OnShopButtonClicked);
DESKRAID_METHOD(UIClear, OnPlayButtonClicked);
DESKRAID_METHOD(UIClear, OnAdButtonClicked);
DESKRAID_METHOD(UIClear, OnEventButtonClicked);

using namespace WindowActions;

void UIClear::OnWindowCreated() {
    // Looked up once at creation. Show reads the salary from this player, and without one it
    // counts as 0.
    if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
        player = go->GetComponent<PlayerFSM>();
    BindClick(buttonLobby.Get(), this, "UIClear", "OnLobbyButtonClicked");
    BindClick(buttonRank.Get(), this, "UIClear", "OnRankButtonClicked");
    BindClick(buttonMission.Get(), this, "UIClear", "OnMissionButtonClicked");
    BindClick(buttonShop.Get(), this, "UIClear", "OnShopButtonClicked");
    BindClick(buttonPlay.Get(), this, "UIClear", "OnPlayButtonClicked");
    BindClick(buttonAd.Get(), this, "UIClear", "OnAdButtonClicked");
    BindClick(buttonEvent.Get(), this, "UIClear", "OnEventButtonClicked");
}

void UIClear::Show() {
    UIWindow::Show();
    User* user = User::INSTANCE();
    GameManager* game = GameManager::INSTANCE();
    const StageData* stage = game && game->stage ? &game->stage->Info : nullptr;
    const UserInfo& info = USER::INFO();
    const int64_t salary = player ? player->salary : 0;

    bool isReview = false;
    eSoundType sound = eSoundType::StageClear;
    // Reaching the target exactly passes: with a Qualify of 1000, 999 fails and 1000 clears.
    // Without stage data the target is 0.
    const bool failed = salary < (stage ? stage->Qualify : 0);
    if (failed) {
        Util::SetActive(effectClear.Get(), false);
        Util::SetActive(effectFail.Get(), true);
        // A revenge event earned in a failed stage is lost.
        if (user) user->EventType = eEventType::None;
        sound = eSoundType::QualifyFail;
    } else {
        // Limited to the first opening, or each return from the shop would raise the review again.
        if (isFirstOpen && stage && stage->IsReview && user) {
            user->IncreaseReview();
            // The routine closes its own notice after two seconds; isReview tells the ad routine
            // below to wait for that.
            StartRoutine(ShowReviewUp());
            isReview = true;
        }
        const bool eventStage = game && game->IsEventStage;
        Util::SetActive(effectClear.Get(), !eventStage);
        Util::SetActive(effectEvent.Get(), eventStage);
        Util::SetActive(effectFail.Get(), false);
        // A revenge event starts out accepted, with its box ticked; the event button lets the
        // player turn it down.
        if (user && user->EventType == eEventType::Revenge) {
            Util::SetActive(buttonEvent.Get(), true);
            Util::SetActive(spriteEventCheckbox.Get(), true);
        }
    }
    Play(sound);

    // Sent on the first opening only, so showing the window again does not report the same record
    // twice.
    if (user && user->IsNewRecord && isFirstOpen) user->SaveLeaderboard();
    // A missed target is never a record to celebrate, whatever the running totals say.
    Util::SetActive(spriteNew.Get(), user && user->IsNewRecord && !failed);

    // The line belongs to the stage just played: by now a clear has moved the profile on to the next
    // one. The event stage has no line of its own and keeps the profile's.
    const bool regularStage = stage && stage->Index > 0 && !(game && game->IsEventStage);
    // Worked out once and kept, so a later showing repeats the same text even if a purchase in
    // between has unlocked the skills.
    if (isFirstOpen) unlockLine_ = !failed && regularStage ? UnlockLine(stage->Index, info.StageID) : "";
    if (labelUnlock) labelUnlock->text = unlockLine_;
    Util::SetActive(labelUnlock.Get(), !unlockLine_.empty());
    // After clearing stage 3 the profile may already stand at 4, but the text looked up is still
    // humor_3.
    const int32_t humorStage = regularStage ? stage->Index : info.StageID;
    if (labelHumor) labelHumor->text = STRING::GET("text_ui_msg_humor_" + std::to_string(humorStage), "{0}");
    if (labelMaxSalary) labelMaxSalary->text = Util::GetGameMoneyString(info.MaxSalary);
    if (labelTotalSalary) labelTotalSalary->text = Util::GetGameMoneyString(info.TotalSalary);
    if (labelNowSalary) labelNowSalary->text = Util::GetGameMoneyString(salary);
    if (labelReview) labelReview->text = Util::GetReviewText(info.Review);
    if (info.Review >= eReview::S) DisableRewardADButton();
    if (labelADDesc) labelADDesc->text = STRING::GET("text_ui_lbl_ad_desc", "{0}");

    // The ad needs a first opening, a winning roll and a player without ITEM_NO_AD. It gets the
    // chosen sound so that it can wait for that sound's length.
    if (isFirstOpen && IsAD() && !(user && user->IsChargeItem(eItemStringIndex::ITEM_NO_AD)))
        StartRoutine(ShowInterstitialAD(isReview, sound));
}

// Joins the names of what the new stage opens, skills first and then the floor, three spaces
// apart. With stage 3 cleared and 4 reached, it lists the skills whose UnlockStage is 4, then
// floor 4.
std::string UIClear::UnlockLine(int32_t clearedStage, int32_t reachedStage) {
    // Only a clear that moved the profile on opens anything; the last floor cleared again does not.
    if (reachedStage <= clearedStage) return {};
    std::string line;
    const User* user = User::INSTANCE();
    // Owners of ITEM_UNLOCK_SKILL have every skill open already, so none is announced to them and
    // only the floor remains.
    const bool allSkills = user && user->IsChargeItem(eItemStringIndex::ITEM_UNLOCK_SKILL);
    if (const auto* skills = SKILLDATA::GetTable(); skills && !allSkills)
        for (const SkillData* row : skills->DataList())
            if (row->UnlockStage == reachedStage)
                line +=
                    (line.empty() ? "" : "   ") + Format::Apply(STRING::GET(TextKeys::MsgUnlockSkill, "{0}"),
                                                                {STRING::GET(row->Name, "{0}")});
    // A stage number without a row in the table adds no floor part, and the line may then stay
    // empty.
    if (const StageData* next = STAGEDATA::GetData(reachedStage))
        line += (line.empty() ? "" : "   ") +
                Format::Apply(STRING::GET(TextKeys::MsgUnlockFloor, "{0}"), {STRING::GET(next->Name, "{0}")});
    return line;
}

void UIClear::Update() {
    // Refreshed every frame because a rewarded ad raises the review while the window stays open,
    // and Show does not run again for it.
    if (labelReview) labelReview->text = Util::GetReviewText(USER::INFO().Review);
}

engine::Routine UIClear::ShowReviewUp() {
    Play(eSoundType::RankUp);
    ShowWindow(eUIWindowType::UIRankUp);
    co_await engine::Delay(2.0f);
    CloseWindow(eUIWindowType::UIRankUp);
}

bool UIClear::IsAD() {
    // An AdPercent of 30 lets the rolls 0 to 29 pass; 0 lets none pass.
    return engine::Random::Range(0, 100) < GlobalType::AdPercent;
}

engine::Routine UIClear::ShowInterstitialAD(bool isReview, eSoundType sting) {
    // After a rank-up the notice stays up for its two seconds first; either way the result's sting
    // is heard to its end before the ad pauses the sound.
    float stingLength = 0;
    // Without a sound manager or clip the length stays 0, and an ad with no rank-up before it then
    // waits just one frame.
    if (SoundManager* sound = SoundManager::INSTANCE())
        if (engine::AudioClipPtr clip = sound->FindSoundClip(sting)) stingLength = clip->length;
    if (isReview)
        co_await engine::Delay(2.0f);
    else
        co_await engine::NextFrame{};
    if (!isReview && stingLength > 0) co_await engine::RealDelay(stingLength);
    ShowInterstitial();
}

void UIClear::DisableRewardADButton() {
    // Does nothing below S, so it can be called after any change of the review without checking
    // first.
    if (USER::INFO().Review != eReview::S || !buttonAd) return;
    buttonAd->clickable = false;
    buttonAd->UpdateColor();
    if (engine::Sprite* sprite = buttonAd->GetComponent<engine::Sprite>()) sprite->isGray = true;
}

void UIClear::OnAdButtonClicked() {
    Play(eSoundType::Click);
    // The video may end after this window is gone; the reference is then empty and the callback
    // does nothing.
    engine::Ref<UIClear> self(this);
    WatchRewardedVideo([self](bool result) {
        if (self) self->ResultRewardAd(result);
    });
}

void UIClear::ResultRewardAd(bool) {
    if (User* user = User::INSTANCE()) {
        user->IncreaseReview();
        user->AddTotalSalary(GlobalType::AdRewardMoney);
    }
    // Has to follow the increase above: if that step brings the review to S, the button is locked
    // at once.
    DisableRewardADButton();
    StartRoutine(ShowReviewUpReward());
}

engine::Routine UIClear::ShowReviewUpReward() {
    co_await engine::Delay(0.1f);
    Play(eSoundType::RankUpReward);
    ShowWindow(eUIWindowType::UIRankUpReward, eUIWindowMsg::MSG_SYSTEM_REWARD_OK);
}

void UIClear::OnEventButtonClicked() {
    User* user = User::INSTANCE();
    if (user) {
        if (user->EventType != eEventType::None) {
            user->EventType = eEventType::None;
            Util::SetActive(spriteEventCheckbox.Get(), false);
        } else {
            GameManager* game = GameManager::INSTANCE();
            // Turning the event down overwrote the type with None, so accepting it again reads the
            // type afresh from the stage just played.
            user->EventType = game && game->stage ? game->stage->Info.EventType : eEventType::None;
            Util::SetActive(spriteEventCheckbox.Get(), true);
        }
    }
    Play(eSoundType::Click);
}

void UIClear::OnLobbyButtonClicked() {
    CloseWindow(eUIWindowType::UIClear);
    GameManager::LoadScene();
    Play(eSoundType::Click);
}

void UIClear::OnPlayButtonClicked() {
    GameManager::LoadScene();
    Play(eSoundType::Click);
}

void UIClear::OnShopButtonClicked() {
    // Cleared before leaving for the shop, so the next Show only redraws: no second review rise,
    // leaderboard report or ad roll.
    isFirstOpen = false;
    CloseWindow(eUIWindowType::UIClear);
    ShowWindow(eUIWindowType::UIShop, eUIWindowType::UIClear);
    Play(eSoundType::Click);
}

void UIClear::OnRankButtonClicked() {
    OpenRank();
}

void UIClear::OnMissionButtonClicked() {
    OpenMission();
}

}  // namespace game
