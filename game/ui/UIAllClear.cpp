/*
 * Shows the salary totals after an all-clear and settles the run in Show: leaderboard first, then
 * the character, then the restart of the profile. The buttons only act on what Show has settled.
 * Two flags carry the state: isReward opens the way to the restart button, and isRestarted_ keeps
 * a second showing from granting or restarting again.
 */
#include "game/ui/UIAllClear.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/CharDataAccess.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/GameManager.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UIAllClear, UIWindow, DESKRAID_FIELD(buttonReward), DESKRAID_FIELD(buttonRestart),
                   DESKRAID_FIELD(buttonRank), DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(labelMaxSalary),
                   DESKRAID_FIELD(labelTotalSalary), DESKRAID_FIELD(spriteNew))
DESKRAID_METHOD(UIAllClear, OnRewardButtonClicked);
DESKRAID_METHOD(UIAllClear, OnRestartButtonClicked);
DESKRAID_METHOD(UIAllClear, OnRankButtonClicked);
DESKRAID_METHOD(UIAllClear, OnMissionButtonClicked);

using namespace WindowActions;

namespace {
// The coworkers an all-clear can win, in the order they are granted.
constexpr int32_t kRewardChars[] = {3, 4, 5};
// Stands for the whole set: characters are granted in order, so owning this one is taken as owning
// them all. It must stay equal to the last entry of kRewardChars.
constexpr int32_t kLastRewardChar = 5;

bool Owns(const UserInfo& info, int32_t charId) {
    return std::find(info.CharList.begin(), info.CharList.end(), charId) != info.CharList.end();
}
}  // namespace

void UIAllClear::OnWindowCreated() {
    BindClick(buttonReward.Get(), this, "UIAllClear", "OnRewardButtonClicked");
    BindClick(buttonRestart.Get(), this, "UIAllClear", "OnRestartButtonClicked");
    BindClick(buttonRank.Get(), this, "UIAllClear", "OnRankButtonClicked");
    BindClick(buttonMission.Get(), this, "UIAllClear", "OnMissionButtonClicked");
}

void UIAllClear::Show() {
    UIWindow::Show();
    const UserInfo& info = USER::INFO();
    if (labelMaxSalary) labelMaxSalary->text = Util::GetGameMoneyString(info.MaxSalary);
    if (labelTotalSalary) labelTotalSalary->text = Util::GetGameMoneyString(info.TotalSalary);

    User* user = User::INSTANCE();
    // Reported before the restart below, which clears the record flag and the run's salary.
    const bool isNewRecord = user && user->IsNewRecord;
    if (isNewRecord) user->SaveLeaderboard();
    Util::SetActive(spriteNew.Get(), isNewRecord);

    // Tested before the grant below, so the showing that awards character 5 still offers the
    // reward button. With nothing left to win, isReward is set at once, or the restart button
    // would stay blocked.
    if (Owns(info, kLastRewardChar)) {
        Util::SetActive(buttonReward.Get(), false);
        isReward = true;
    } else {
        Util::SetActive(buttonReward.Get(), true);
        if (!isReward && !isRestarted_ && user) {
            // Grants one character at most: a player who owns 3 skips it, gets 4 and leaves the
            // loop, and 5 waits for another all-clear.
            for (int32_t id : kRewardChars) {
                if (Owns(info, id)) continue;
                charData = CHARDATA::GetData(id);
                user->AddChar(id);
                break;
            }
        }
    }
    // Every all-clear ends the run, with a character won or none left to win; otherwise the restart
    // button would load the last stage again and again.
    if (!isRestarted_ && user) {
        isRestarted_ = true;
        user->Restart();
    }
    Play(eSoundType::AllClear);
}

void UIAllClear::OnRewardButtonClicked() {
    // The character already joined the profile in Show. This click only opens the reward window
    // and unblocks restart, and the flag makes further clicks do nothing.
    if (isReward) return;
    isReward = true;
    Util::SetActive(buttonReward.Get(), false);
    ShowWindow(eUIWindowType::UIReward);
    Play(eSoundType::Reward);
}

void UIAllClear::OnRestartButtonClicked() {
    if (!isReward) {
        ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_GAME_NO_REWARD);
        return;
    }
    // Show has already restarted the profile, so loading the scene is all that is left to do here.
    GameManager::LoadScene();
    Play(eSoundType::Click);
}

void UIAllClear::OnRankButtonClicked() {
    OpenRank();
}

void UIAllClear::OnMissionButtonClicked() {
    OpenMission();
}

}  // namespace game
