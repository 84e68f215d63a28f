// The game's autoplay player on the shipped content, through the screen and the keys only: it finds its
// way from a first start to a played stage, and the careless style loses where the careful one wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using game::eUIWindowType;

std::vector<std::string> AutoplayLines(ScenarioHarness& h) {
    std::vector<std::string> out;
    for (const auto& line : h.log().lines())
        if (line.text.rfind("autoplay: ", 0) == 0) out.push_back(line.text.substr(10));
    return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.rfind(text, 0) == 0) return true;
    return false;
}

// From the title of a fresh profile: intro, attendance collected, the lobby with the first skill, stage 1
// played with taps on the attack button and cleared, each window logged once as it is passed.
TEST(AutoplayScenarioTest, FirstStartThroughTheWindowsToAClearedFirstStage) {
    ScenarioHarness h;
    game::AutoPlayer* player = game::AutoPlayer::Begin(game::StagePlayer::Style::Careful);
    ASSERT_TRUE(h.StepUntil([&] { return player->stagesPlayed == 1; }, 150));
    const game::UserInfo& info = h.Profile();
    EXPECT_TRUE(info.IsIntro);
    EXPECT_EQ(info.AttendanceCount, 1);
    EXPECT_NE(info.SlotList[0], 0);
    EXPECT_EQ(info.StageID, 2);
    EXPECT_EQ(player->stagesCleared, 1);
    const std::vector<std::string> lines = AutoplayLines(h);
    for (const char* step : {"title", "intro", "attendance", "lobby", "stage 1", "stage 1 cleared"}) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(Has(lines, step));
    }
    ExpectNoProblems(h);
}

// On stage 2, with the boss about, the careless player is caught until his review runs out.
TEST(AutoplayScenarioTest, CarelessPlayerEndsInAGameOver) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 2;
        info.Review = game::eReview::D;
    });
    game::AutoPlayer* player = game::AutoPlayer::Begin(game::StagePlayer::Style::Careless);
    ASSERT_TRUE(h.StepUntil([&] { return player->stagesPlayed == 1; }, 150));
    EXPECT_EQ(player->gameOvers, 1);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIGameOver));
    EXPECT_TRUE(Has(AutoplayLines(h), "stage 2 game over"));
}

}  // namespace
}  // namespace scenario
