// The results window's joke line is the one of the stage just played, whether it was cleared (which has
// already moved the profile on to the next stage) or not.
#include <gtest/gtest.h>

#include <string>

#include "game/data/STRING.h"
#include "game/data/StageDataAccess.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using game::eUIWindowType;

TEST(ResultJokeLineTest, TheResultsWindowTellsTheJokeOfTheStageJustPlayed) {
    struct Case {
        int32_t stage;
        bool cleared;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{10, true}, Case{3, false}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.cleared ? " cleared" : " failed"));
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) { info.StageID = c.stage; });
        ASSERT_TRUE(h.StartCountDown());
        const int64_t qualify = game::STAGEDATA::GetData(c.stage)->Qualify;
        h.Player()->salary = c.cleared ? qualify : qualify - 1;
        h.Manager()->TimeLimit = 0.5f;
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 5));
        EXPECT_EQ(h.Profile().StageID, c.cleared ? c.stage + 1 : c.stage);
        const std::string joke = game::STRING::GET("text_ui_msg_humor_" + std::to_string(c.stage), "{0}");
        ASSERT_NE(joke.rfind("text_", 0), 0u) << "no joke in the text table for this stage";
        EXPECT_EQ(h.Label("ScreenRoot/Camera/UIClear/Panel/Label_Humor"), joke);
        ExpectNoProblems(h);
    }
}

}  // namespace
}  // namespace scenario
