// The all-clear window ends the run: the run's salary reaches the leaderboard, and its restart button
// always leads to a new run at the first stage, whether a character was left to win or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/GlobalType.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/services/GameServiceIds.h"
#include "game/services/GameServicesManager.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "harness/ScenarioHarness.h"
#include "platform/gameservices/LocalGameServices.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowType;

constexpr const char* kAllClear = "ScreenRoot/Camera/UIAllClear/Panel/";
constexpr int32_t kNoAdItem = 1;  // ITEM_NO_AD: no interstitial in the way

// The local player's best score on the salary board; 0 when nothing was posted.
int64_t PostedScore() {
    auto* services = dynamic_cast<platform::LocalGameServices*>(&game::GameServicesManager::Platform());
    if (!services) return -1;
    for (const auto& entry :
         services->Leaderboard(std::string(game::GameServiceIds::leaderboard_total_salary)))
        if (entry.isLocalPlayer) return entry.score;
    return 0;
}

// A run at the last stage that had earned 53,750,000 before it and wins 13,000,000 in it: 66,750,000 is
// a new best, reported once the all-clear is up. With every reward character owned there is nothing to
// collect, and the restart still starts stage 1 with a fresh run.
TEST(AllClearRestartScenarioTest, TheRunsRecordIsPostedAndTheRestartStartsStageOne) {
    constexpr int64_t kBefore = 53'750'000;
    constexpr int64_t kWon = 13'000'000;
    for (const std::vector<int32_t>& owned : {std::vector<int32_t>{1}, std::vector<int32_t>{1, 3, 4, 5}}) {
        SCOPED_TRACE(owned.size());
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = game::GlobalType::LastStage;
            info.CharList = owned;
            info.ItemList = {kNoAdItem};
            info.TotalSalary = kBefore;
            info.MaxSalary = kBefore;
        });
        ASSERT_TRUE(h.StartCountDown());
        ASSERT_GE(kWon, game::STAGEDATA::GetData(game::GlobalType::LastStage)->Qualify);
        // As stunned coworkers pay it.
        game::User::INSTANCE()->AddTotalSalary(kWon);
        h.Player()->salary = kWon;
        h.Manager()->TimeLimit = 0.5f;
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIAllClear); }, 5));
        h.Step(5);  // the platform answers a few frames later
        EXPECT_EQ(PostedScore(), kBefore + kWon);
        EXPECT_TRUE(UITestDriver::IsShown(std::string(kAllClear) + "Sprite_New"));
        EXPECT_EQ(h.Profile().StageID, 1);
        EXPECT_EQ(h.Profile().TotalSalary, 0);
        EXPECT_EQ(h.Profile().MaxSalary, kBefore + kWon);

        if (owned.size() == 1) {
            ASSERT_TRUE(UITestDriver::Click(std::string(kAllClear) + "Button_Reward"));
            ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIReward/Panel/Button_Close"));
        }
        const game::GameManager* played = h.Manager();
        ASSERT_TRUE(UITestDriver::Click(std::string(kAllClear) + "Button_Restart"));
        h.Step(2);
        ASSERT_NE(h.Manager(), played);
        EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
        EXPECT_EQ(h.Manager()->stage->Info.Index, 1);
        EXPECT_FALSE(h.IsShown(eUIWindowType::UIAllClear));
        ExpectNoProblems(h);
    }
}

}  // namespace
}  // namespace scenario
