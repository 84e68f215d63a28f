// Robbing coworkers on the shipped stage-1 office: the stun, the payout, the ten seconds on the floor and
// getting back to a desk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/profile/UserInfo.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using game::eUIWindowType;
using game::NpcFSM;
using State = game::NpcFSM::State;

class CoworkerScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.StartGame([](game::UserInfo& info) { info.StageID = 1; });
        ASSERT_TRUE(h.StartCountDown());
        h.PressAttack();  // stand up
        h.Step();
        // The employee in the front row just right of the player's desk.
        target = h.FrontRowCoworker(11.0f);
        ASSERT_NE(target, nullptr);
        ownDesk = target->desk.Get();
        ASSERT_NE(ownDesk, nullptr);
    }

    bool Listed(const game::DeskFSM* desk) const {
        for (const auto& t : h.Manager()->emptySlotList)
            if (t && t.Get() == desk->transform()) return true;
        return false;
    }
    bool Stunned(const NpcFSM* npc) const {
        for (const auto& g : h.Manager()->stunNpcList)
            if (g && g.Get() == npc->entity()) return true;
        return false;
    }
    void ExpectSeatedAt(const NpcFSM* npc, const game::DeskFSM* desk) const {
        EXPECT_EQ(npc->state, State::Sitdown);
        EXPECT_EQ(npc->desk.Get(), desk);
        EXPECT_EQ(npc->transform()->parent(), desk->transform());
        EXPECT_EQ(npc->hp, 0);
        engine::Vec3 local = npc->transform()->localPosition();
        EXPECT_FLOAT_EQ(local.x, -0.8000001f);
        EXPECT_FLOAT_EQ(local.y, 0.8853552f);
        EXPECT_FLOAT_EQ(local.z, -0.7024616f);
        EXPECT_TRUE(desk->isSit);
        EXPECT_FALSE(Listed(desk));
        EXPECT_FALSE(Stunned(npc));
    }

    ScenarioHarness h;
    NpcFSM* target = nullptr;
    game::DeskFSM* ownDesk = nullptr;
};

// Stunned: he pays once, frees his desk and lies for ten seconds; then he wakes and sits at his own desk
// again, which is no longer listed as free.
TEST_F(CoworkerScenarioTest, StunPaysOnceAndTheCoworkerReturnsToHisDesk) {
    const int64_t total = h.Profile().TotalSalary;
    ASSERT_TRUE(h.StrikeUntilStunned(target));
    const float stunnedAt = engine::Time::time();
    EXPECT_EQ(h.Player()->GetSalary(), target->salary);
    EXPECT_EQ(target->salary, 200000);
    EXPECT_EQ(h.Profile().TotalSalary - total, 200000);
    EXPECT_TRUE(Stunned(target));
    EXPECT_FALSE(ownDesk->isSit);
    EXPECT_TRUE(Listed(ownDesk));
    EXPECT_GE(h.SoundCount("Stun"), 1);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UICoin));

    // More swings at a coworker on the floor change nothing, and the coin notice closes by itself.
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    h.Player()->IsCanSit = false;  // swing instead of taking the freed desk
    h.PressAttack();
    EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Attack);
    h.StepSeconds(1.2f);
    EXPECT_EQ(h.Player()->GetSalary(), 200000);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UICoin));

    // Walk well away so the freed desk stays free.
    ASSERT_TRUE(h.WalkTo(15.5f, 5.2f));
    ASSERT_TRUE(h.StepUntil([&] { return target->state != State::Stun; }, 12));
    EXPECT_NEAR(engine::Time::time() - stunnedAt, 10.0f, 0.05f);
    EXPECT_EQ(target->state, State::Wake);
    ASSERT_TRUE(h.StepUntil([&] { return target->state == State::Sitdown; }, 5));
    EXPECT_GE(h.SoundCount("Wakeup"), 1);
    ExpectSeatedAt(target, ownDesk);
    ExpectNoProblems(h);
}

// The player sits down at the stunned coworker's desk: on waking the coworker takes the nearest free desk,
// the one the player left when he stood up.
TEST_F(CoworkerScenarioTest, WakingWithHisDeskTakenHeSitsAtTheNearestFreeDesk) {
    game::DeskFSM* playerDesk = h.Player()->desk.Get();
    ASSERT_NE(playerDesk, nullptr);
    ASSERT_TRUE(h.StrikeUntilStunned(target));
    ASSERT_TRUE(Listed(playerDesk));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    ASSERT_TRUE(h.Player()->IsCanSit);
    h.PressAttack();
    h.Step();
    ASSERT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);
    EXPECT_TRUE(ownDesk->isSit);

    ASSERT_TRUE(h.StepUntil([&] { return target->state == State::Sitdown; }, 13));
    ExpectSeatedAt(target, playerDesk);
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
