// What a player hears through a stage: the count-down, his swings, the coworker's hits and stun, sitting
// down, and the coworker getting up again.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/AudioEnums.h"
#include "game/foundation/EnumReflection.h"
#include "game/profile/UserInfo.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"

namespace scenario {
namespace {

using game::eSoundType;

class SoundScenarioTest : public ::testing::Test {
protected:
    int Heard(eSoundType t) const { return h.SoundCount(game::EnumName(t)); }
    ScenarioHarness h;
};

// Every action on the stage sounds the moment it happens, once per action.
TEST_F(SoundScenarioTest, AStagePlayedThroughSoundsEveryActionItShows) {
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    ASSERT_TRUE(h.StartCountDown());
    EXPECT_EQ(Heard(eSoundType::Count123), 1);

    h.PressAttack();  // stand up
    h.Step();
    EXPECT_EQ(Heard(eSoundType::Sitdown), 1) << "standing up sounds like sitting down";
    game::NpcFSM* target = h.FrontRowCoworker(11.0f);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(h.StrikeUntilStunned(target));
    EXPECT_GE(Heard(eSoundType::Attack), 1);
    EXPECT_GE(Heard(eSoundType::Damage), Heard(eSoundType::Attack) > 1 ? 1 : 0);
    EXPECT_EQ(Heard(eSoundType::Stun), 1);
    EXPECT_EQ(Heard(eSoundType::Salary), 1) << "the stun pays, and the coin says so";
    EXPECT_EQ(Heard(eSoundType::Counter), Heard(eSoundType::CounterDamage)) << "each counter-attack hits";

    // Sitting at the desk he left, until he gets up again: by himself or woken by the boss.
    game::DeskFSM* desk = target->desk.Get();
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(h.SitAt(desk));
    EXPECT_EQ(Heard(eSoundType::Sitdown), 2);
    ASSERT_TRUE(h.StepUntil([&] { return target->state != game::NpcFSM::State::Stun; }, 15));
    h.StepSeconds(0.5f);
    EXPECT_EQ(Heard(eSoundType::Wakeup) + Heard(eSoundType::Awake), 1);
    for (const std::string& problem : h.Problems()) ADD_FAILURE() << problem;
}

// The lobby has its calm piece; the stage's own comes in at the count-down.
TEST_F(SoundScenarioTest, TheLobbyAndTheStageEachHaveTheirMusic) {
    auto playing = [] {
        game::SoundManager* m = game::SoundManager::INSTANCE();
        engine::AudioSource* s = m && m->m_Music ? m->m_Music->CurSource() : nullptr;
        return s && s->isPlaying() && s->clip() ? s->clip()->name : std::string("nothing");
    };
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    EXPECT_EQ(playing(), "LobbyBGM");
    ASSERT_TRUE(h.StartCountDown());
    EXPECT_EQ(playing(), "GameBGM");
}

// The clock is heard in the last ten seconds, once a second as it shows 10 down to 1.
TEST_F(SoundScenarioTest, TheLastTenSecondsTick) {
    h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
    ASSERT_TRUE(h.StartCountDown());
    h.Manager()->TimeLimit = 13.5f;
    h.StepSeconds(2.0f);
    EXPECT_EQ(Heard(eSoundType::TimeTick), 0) << "not above ten seconds";
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsJudged; }, 15));
    EXPECT_EQ(Heard(eSoundType::TimeTick), 10);
}

// The boss is heard when he sets off after the player, and again when his anger shows before a throw.
TEST_F(SoundScenarioTest, TheBossIsHeardWhenHeChasesAndWhenHeRages) {
    h.StartGame([](game::UserInfo& info) { info.StageID = 2; });
    ASSERT_TRUE(h.StartCountDown());
    h.StepSeconds(1.0f);
    EXPECT_EQ(Heard(eSoundType::BossChase), 0) << "the player sits";
    h.PressAttack();  // stand up: the boss comes for him
    ASSERT_TRUE(h.StepUntil([&] { return Heard(eSoundType::BossChase) > 0; }, 5));
    ASSERT_TRUE(h.StepUntil([&] { return Heard(eSoundType::BossRage) > 0; }, 15))
        << "judged: " << h.Manager()->IsJudged;
}

}  // namespace
}  // namespace scenario
