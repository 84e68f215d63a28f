// The same game at any frame rate: a slow machine draws it in long frames, a fast one in short ones, and
// walking, the boss's chase, the timers and the stage clock must not notice, nor must the autoplay player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/profile/UserInfo.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::Vec3;

constexpr int kSlow = 15, kFast = 144;

struct Covered {
    float walk = 0;   // the player's way in one second of holding a key
    float chase = 0;  // the boss's way in the same second
};

// Stage 2: up from the desk, walking left with the boss after him; both ways are measured over a second
// once walking has begun.
Covered CoveredInASecond(int fps) {
    ScenarioHarness h(20240611, fps);
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 2;
        info.Review = game::eReview::S;
    });
    Covered out;
    if (!h.StartCountDown()) return out;
    h.PressAttack();
    if (!h.WaitUntilPlayerFree()) return out;
    h.HoldKey(engine::KeyCode::A);
    h.StepSeconds(0.25f);
    const engine::Transform* player = h.Player()->transform();
    const engine::Transform* boss = h.Boss()->transform();
    const Vec3 from = player->position();
    Vec3 last = boss->position();
    for (int i = 0, n = static_cast<int>(std::lround(1 / h.frame())); i < n; ++i) {
        h.Step();
        out.chase += Vec3::Distance(boss->position(), last);
        last = boss->position();
    }
    out.walk = Vec3::Distance(player->position(), from);
    return out;
}

// A walk and a chase cover as much ground in a second at 15 frames a second as at 144.
TEST(FrameRateScenarioTest, WalkAndChaseCoverTheSameGroundPerSecondAtFifteenAndAtAHundredAndFortyFour) {
    const Covered slow = CoveredInASecond(kSlow), fast = CoveredInASecond(kFast);
    EXPECT_NEAR(slow.walk, 3.5f, 0.02f) << "the stage's player speed";
    EXPECT_NEAR(fast.walk, 3.5f, 0.02f);
    EXPECT_NEAR(fast.chase, 2.0f, 0.03f) << "the stage's boss speed";
    EXPECT_NEAR(slow.chase, fast.chase, 0.03f);
}

// The stage clock, a stun and the coworker's counter checks last as long at either rate: the clock pauses
// 1/60 s at each whole second, the stun is 10 s, and a coworker in Damage checks every 0.52 s (26 fixed
// steps).
TEST(FrameRateScenarioTest, TheClockAStunAndTheCounterChecksKeepTheirTimes) {
    for (int fps : {kSlow, kFast}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        ScenarioHarness h(20240611, fps);
        h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
        ASSERT_TRUE(h.StartCountDown());
        h.PressAttack();
        h.Step();

        game::NpcFSM* struck = h.FrontRowCoworker(11.0f);
        ASSERT_TRUE(h.StrikeUntilStunned(struck));
        float stun = 0;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                stun += h.frame();
                return struck->state != game::NpcFSM::State::Stun;
            },
            12));
        EXPECT_NEAR(stun, 10.0f, h.frame() + 0.35f) << "less the swing it was seen in";

        game::NpcFSM* calm = h.FrontRowCoworker(5.0f);
        ASSERT_NE(calm, nullptr);
        calm->counterPercent = 0;
        calm->chkCounterTime = 0;
        float last = 0;
        int checks = 0;
        for (float t = 0; t < 5.2f; t += h.frame()) {
            calm->state = game::NpcFSM::State::Damage;
            h.Step();
            checks += calm->chkCounterTime < last;
            last = calm->chkCounterTime;
        }
        EXPECT_EQ(checks, 10);

        game::GameManager* gm = h.Manager();
        const float left = gm->TimeLimit;
        float played = 0;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                played += h.frame();
                return !gm->IsTimer;
            },
            100));
        // A pause at each whole second passed; the clock is seen stopped a frame or two after it passes 0.
        EXPECT_NEAR(played, left + std::floor(left) * game::GameManager::SecondPause, 3 * h.frame());
    }
}

std::vector<std::string> StageResults(ScenarioHarness& h) {
    std::vector<std::string> out;
    for (const auto& line : h.log().lines())
        if (line.text.rfind("autoplay: stage ", 0) == 0 && line.text.find("salary") != std::string::npos)
            out.push_back(line.text.substr(10));
    return out;
}

class FrameRateAutoplayTest : public ::testing::TestWithParam<int> {};

// The careful autoplay player, through the screen and the keys, clears stages 1 to 3 one after the other
// on the same seed at every frame rate.
TEST_P(FrameRateAutoplayTest, TheCarefulPlayerClearsTheFirstThreeStages) {
    ScenarioHarness h(20240611, GetParam());
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    game::AutoPlayer* player = game::AutoPlayer::Begin(game::StagePlayer::Style::Careful);
    ASSERT_TRUE(h.StepUntil([&] { return player->stagesPlayed == 3; }, 400));
    const std::vector<std::string> results = StageResults(h);
    for (const std::string& line : results) std::printf("%d fps: %s\n", GetParam(), line.c_str());
    EXPECT_EQ(player->stagesCleared, 3);
    EXPECT_EQ(player->gameOvers, 0);
    ASSERT_EQ(results.size(), 3u);
    for (int stage = 1; stage <= 3; ++stage)
        EXPECT_EQ(results[stage - 1].rfind("stage " + std::to_string(stage) + " cleared", 0), 0u)
            << results[stage - 1];
    EXPECT_EQ(h.Profile().StageID, 4);
    ExpectNoProblems(h);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateAutoplayTest, ::testing::Values(15, 30, 60, 144),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "fps";
                         });

}  // namespace
}  // namespace scenario
