/*
 * Follows one coworker as he is struck, stunned, woken and seated again, and checks the effect on
 * his desk, the manager's lists and the player's pay. Open writes a small stage, builds it and
 * looks up its objects. Strike then calls OnDamage directly, so no physics contact is needed, and
 * the loop is stepped to let timers and clips run. hp is a signed balance: strikes from the right
 * lower it, others raise it, and he is stunned once it is far enough from zero. A desk's isSit and
 * the manager's emptySlotList have to change together whenever he leaves or takes a seat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcAni.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "tests/game/StageTestWorld.h"

namespace game::stagetest {
namespace {

using engine::Entity;
using engine::Quat;
using engine::Vec3;
using State = NpcFSM::State;

constexpr float kFrame = 1.0f / 60;

// A quaternion and its negative are the same turn, hence the absolute value; the limit allows
// about 1.6 degrees of difference.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::abs(Quat::Dot(a, b)) > 0.9999f;
}

template <class T>
bool Holds(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

// The player's desk, a coworker at `deskType` and two desks nobody sits at, then the first frame.
class NpcTest : public StageWorld {
protected:
    void Open(const std::string& deskType = "Employee") {
        std::vector<StageRow> rows(1);
        rows[0].index = 2;
        WriteStages(rows);
        WritePrefab("Prefab/Effect/Npc_Critical",
                    R"({"name": "Spark", "transform": {"position": [0, 1, 0]}})");
        WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player", R"({"position": [2, 0, 0]})"),
                               Point("Theirs", deskType, "Front", "NpcF00", R"({"position": [6, 0, 0]})"),
                               Point("Spare1", "Employee", "Front", "None", R"({"position": [10, 0, 0]})"),
                               Point("Spare2", "Employee", "Back", "None", R"({"position": [14, 0, 0]})")});
        Profile().StageID = 2;
        Profile().IsIntro = true;
        gm = Build();
        loop.Frame(kFrame);
        player = Entity::Find("Player")->GetComponent<PlayerFSM>();
        std::vector<DeskFSM*> desks;
        for (Entity* g : Entity::FindAllTagged("DESK")) desks.push_back(g->GetComponent<DeskFSM>());
        ASSERT_EQ(desks.size(), 4u);
        // The desks are taken in layout order: index 0 is the player's, so the one called own here
        // is the coworker's.
        own = desks[1];
        spare1 = desks[2];
        spare2 = desks[3];
        npc = own->GetComponentInChildren<NpcFSM>();
        ASSERT_NE(npc, nullptr);
        ASSERT_EQ(npc->desk.Get(), own);
        fist = Entity::Create("Fist");
        fist->tag = "HEAD";
        // Parked far from everyone so that the collider touches nobody by itself; the tests pass
        // it to OnDamage by hand.
        fist->transform()->SetPosition(Vec3(100, 100, 100));
        head = fist->AddComponent<engine::SphereCollider>();
        head->isTrigger = true;
        start = npc->transform()->position();
    }

    // One swing that lands: the player stands one unit to the coworker's right (+x), left, or level.
    void Strike(int side, bool critical = false) {
        // Set on each strike, because a contact counts only while the player is swinging and an
        // earlier step may have changed the state.
        player->state = PlayerFSM::State::Attack;
        // 100 or 0 takes chance out of the critical roll.
        player->criticalPercent = critical ? 100 : 0;
        // Measured from where he is now and not from start, since strikes slide him along x.
        const Vec3 at = npc->transform()->position();
        player->transform()->SetPosition(Vec3(at.x + static_cast<float>(side), at.y, at.z));
        npc->OnDamage(head);
    }
    // Past the strike window.
    void Pause() { loop.RunSeconds(0.62f, kFrame); }

    GameManager* gm = nullptr;
    PlayerFSM* player = nullptr;
    DeskFSM* own = nullptr;
    DeskFSM* spare1 = nullptr;
    DeskFSM* spare2 = nullptr;
    NpcFSM* npc = nullptr;
    Entity* fist = nullptr;
    engine::SphereCollider* head = nullptr;
    Vec3 start;
};

TEST_F(NpcTest, StunThresholdByGradeAndCriticals) {
    struct Case {
        std::string deskType;
        std::vector<bool> strikes;  // true: critical
        // Goes only into the trace. The strike that must stun is the last one in strikes, so the
        // two have to agree.
        int stunnedAt;              // 1-based strike that stuns
    };
    // An ordinary strike takes 1 from hp and a critical 2, so an Employee, who goes down at 3, is
    // stunned by 1 + 2 on the second strike. A Deputy takes 4 ordinary strikes and a Chief 5; two
    // criticals make 4, which is enough for a Head.
    for (const Case& c : {Case{"Employee", {false, false, false}, 3}, Case{"Employee", {false, true}, 2},
                          Case{"Head", {true, true}, 2}, Case{"Deputy", {false, false, false, false}, 4},
                          Case{"Chief", {false, false, false, false, false}, 5}}) {
        SCOPED_TRACE(c.deskType + " " + std::to_string(c.stunnedAt));
        // Each case needs a fresh world, so the fixture is set up and torn down by hand inside the
        // loop. The test framework does the same around the whole test, so both methods have to
        // bear being called twice in a row.
        SetUp();
        Open(c.deskType);
        for (size_t i = 0; i < c.strikes.size(); ++i) {
            ASSERT_NE(npc->state, State::Stun) << "stunned early at strike " << i + 1;
            Strike(+1, c.strikes[i]);
            Pause();
        }
        EXPECT_EQ(npc->state, State::Stun);
        // At most, not equal: a critical can carry the balance past the threshold, as from -2 to
        // -4 against 3.
        EXPECT_LE(npc->hp, -npc->stunHP);
        EXPECT_EQ(npc->isCritical, 1);
        TearDown();
    }
}

TEST_F(NpcTest, StunPaysOnceFreesTheDeskAndSlidesAwayInTotalPointSix) {
    Open();
    EXPECT_EQ(npc->salary, 100);
    Strike(+1);
    EXPECT_EQ(npc->state, State::Damage);
    EXPECT_NEAR(npc->transform()->position().x, start.x - 0.2f, 1e-4f) << "away from a player on the right";
    Pause();
    Strike(+1);
    Pause();
    EXPECT_EQ(player->GetSalary(), 0);
    Strike(+1);
    EXPECT_EQ(npc->state, State::Stun);
    EXPECT_EQ(npc->hp, -3);
    // Three strikes at 0.2 each; the one that stuns slides him too.
    EXPECT_NEAR(npc->transform()->position().x, start.x - 0.6f, 1e-4f);
    EXPECT_TRUE(SameRotation(npc->transform()->rotation(), Quat::Yaw(135)));
    EXPECT_EQ(player->GetSalary(), 100);
    EXPECT_FALSE(own->isSit);
    EXPECT_TRUE(Holds(gm->emptySlotList, own->transform()));
    EXPECT_TRUE(Holds(gm->stunNpcList, npc->entity()));

    // Each of these comes after the strike window has passed, so it is his state that has to
    // refuse them.
    for (int i = 0; i < 3; ++i) {
        Pause();
        Strike(+1);
    }
    EXPECT_EQ(player->GetSalary(), 100) << "a stunned coworker pays once";
    EXPECT_EQ(gm->emptySlotList.size(), 1u);
    EXPECT_EQ(gm->stunNpcList.size(), 1u);
}

TEST_F(NpcTest, StrikesFromAlternatingSidesCancelAndLevelCountsAsLeft) {
    Open();
    Strike(+1);
    EXPECT_EQ(npc->hp, -1);
    Pause();
    Strike(-1);
    // -1 + 1 = 0: both sides share one balance, so a strike from the left takes back one from the
    // right.
    EXPECT_EQ(npc->hp, 0);
    EXPECT_NEAR(npc->transform()->position().x, start.x, 1e-4f) << "slid back";
    Pause();
    Strike(0);
    EXPECT_EQ(npc->hp, 1) << "level on x strikes from the negative side";
    EXPECT_NEAR(npc->transform()->position().x, start.x + 0.2f, 1e-4f);
}

TEST_F(NpcTest, OneStrikePerPointSixOneSeconds) {
    Open();
    Strike(+1);
    loop.RunSeconds(0.5f, kFrame);
    Strike(+1);
    EXPECT_EQ(npc->hp, -1) << "inside the window";
    // 0.5 + 0.12 = 0.62 s after the first strike, just past the window. The refused strike must
    // not have restarted it, or this one would come only 0.12 s in and be refused too.
    loop.RunSeconds(0.12f, kFrame);
    Strike(+1);
    EXPECT_EQ(npc->hp, -2);
}

TEST_F(NpcTest, ContactsOutsideASwingOrInOtherStatesAreIgnored) {
    Open();
    player->state = PlayerFSM::State::Idle;
    // Called directly, since Strike would put the player into Attack.
    npc->OnDamage(head);
    EXPECT_EQ(npc->hp, 0) << "the player is not swinging";

    fist->tag = "Untagged";
    Strike(+1);
    EXPECT_EQ(npc->hp, 0) << "not a striking volume";
    fist->tag = "HEAD";

    for (State s : {State::Attack, State::Stun, State::Wake, State::Awake}) {
        // Put in place directly, without the strikes and timers that normally lead there, so that
        // the state alone decides.
        npc->state = s;
        Strike(+1);
        EXPECT_EQ(npc->hp, 0) << static_cast<int>(s);
        EXPECT_FALSE(npc->isTrigger);
    }
}

TEST_F(NpcTest, BalanceSurvivesTheCalmDownSoALaterStrikeMayStunAtOnce) {
    Open();
    Strike(+1);
    Pause();
    Strike(+1);
    loop.RunSeconds(5.1f, kFrame);
    EXPECT_EQ(npc->state, State::Sitdown);
    // Calming down keeps the balance, so one more strike from the same side makes -3 and stuns.
    EXPECT_EQ(npc->hp, -2);
    Strike(+1);
    EXPECT_EQ(npc->state, State::Stun);
}

TEST_F(NpcTest, AfterTenSecondsHeWakesAndSitsAtHisOwnFreeDesk) {
    Open();
    for (int i = 0; i < 3; ++i) {
        Strike(+1);
        Pause();
    }
    ASSERT_EQ(npc->state, State::Stun);
    loop.RunSeconds(9.0f, kFrame);  // 9.62 s after the stun
    EXPECT_EQ(npc->state, State::Stun);
    // Now 10.12 s after the stun. He got up at about 10 s, so the clip has been running for some
    // 0.12 s.
    loop.RunSeconds(0.5f, kFrame);
    EXPECT_EQ(npc->state, State::Wake);
    loop.RunSeconds(0.9f, kFrame);  // the "Wake" clip is 0.8 s
    EXPECT_EQ(npc->state, State::Sitdown);
    // Getting up from a stun clears the balance, unlike a mere calm-down, which leaves it as it
    // was.
    EXPECT_EQ(npc->hp, 0);
    EXPECT_EQ(npc->transform()->parent(), own->transform());
    EXPECT_EQ(npc->transform()->localPosition(), Stage::kNpcPosition);
    EXPECT_TRUE(SameRotation(npc->transform()->rotation(), Quat::Yaw(180)));
    EXPECT_TRUE(own->isSit);
    EXPECT_TRUE(gm->emptySlotList.empty());
    EXPECT_TRUE(gm->stunNpcList.empty());
}

TEST_F(NpcTest, BossContactWakesHimAtOnceWithTheAwakeClip) {
    Open();
    for (int i = 0; i < 3; ++i) {
        Strike(+1);
        Pause();
    }
    npc->WakeUp();
    EXPECT_EQ(npc->state, State::Awake);
    EXPECT_EQ(npc->npcAni->npcAni->currentClip(), "Awake");
    loop.RunSeconds(0.5f, kFrame);  // the "Awake" clip is 0.4 s
    EXPECT_EQ(npc->state, State::Sitdown);
    // Runs past the 10 s at which the stun would have ended by itself; a timer left running would
    // get him up again here.
    loop.RunSeconds(10.0f, kFrame);
    EXPECT_EQ(npc->state, State::Sitdown) << "the stun timer was stopped";
}

TEST_F(NpcTest, OwnDeskTakenSendsHimToTheNearestFreeDeskEarliestOnATie) {
    struct Case {
        bool spare1First;
        float spare1Offset, spare2Offset;  // along x from where he lies
        bool wantSpare1;
    };
    // 3 against 5 gives spare1, and 5 against 3 gives spare2 although it comes later in the list.
    // At 4 and 4 the earlier one in emptySlotList wins, which the last two cases show by swapping
    // only the order.
    for (Case c : {Case{true, 3, -5, true}, Case{true, 5, -3, false}, Case{true, 4, -4, true},
                   Case{false, 4, -4, false}}) {
        SCOPED_TRACE(std::to_string(c.spare1Offset) + (c.spare1First ? " first" : " second"));
        SetUp();
        Open();
        for (int i = 0; i < 3; ++i) {
            Strike(+1);
            Pause();
        }
        own->isSit = true;  // the player took it
        const Vec3 lying = npc->transform()->position();
        spare1->transform()->SetPosition(lying + Vec3(c.spare1Offset, 0, 0));
        spare2->transform()->SetPosition(lying + Vec3(c.spare2Offset, 0, 0));
        // The stun put his own desk in the list; it has to go now that it counts as taken.
        gm->emptySlotList.clear();
        if (c.spare1First)
            gm->emptySlotList = {spare1->transform(), spare2->transform()};
        else
            gm->emptySlotList = {spare2->transform(), spare1->transform()};

        npc->WakeUp();
        loop.RunSeconds(0.5f, kFrame);
        DeskFSM* want = c.wantSpare1 ? spare1 : spare2;
        DeskFSM* other = c.wantSpare1 ? spare2 : spare1;
        EXPECT_EQ(npc->state, State::Sitdown);
        EXPECT_EQ(npc->desk.Get(), want);
        EXPECT_EQ(npc->transform()->parent(), want->transform());
        EXPECT_EQ(npc->transform()->localPosition(), Stage::kNpcPosition);
        EXPECT_TRUE(want->isSit);
        EXPECT_EQ(gm->emptySlotList.size(), 1u);
        EXPECT_TRUE(Holds(gm->emptySlotList, other->transform()));
        EXPECT_TRUE(gm->stunNpcList.empty());
        // spare1 faces Front and spare2 Back in the layout, so the cases cover both turns.
        const Quat facing = want->deskDir == eDeskDirection::Back ? Quat::identity() : Quat::Yaw(180);
        EXPECT_TRUE(SameRotation(npc->transform()->rotation(), facing));
        TearDown();
    }
}

TEST_F(NpcTest, BossTouchingAWakingCoworkerSeatsHimOnlyOnce) {
    Open();
    for (int i = 0; i < 3; ++i) {
        Strike(+1);
        Pause();
    }
    own->isSit = true;
    const Vec3 lying = npc->transform()->position();
    // 2 against 3 units away, so spare1 is the first choice and spare2 is where a second seating
    // would send him.
    spare1->transform()->SetPosition(lying + Vec3(2, 0, 0));
    spare2->transform()->SetPosition(lying + Vec3(-3, 0, 0));
    gm->emptySlotList = {spare1->transform(), spare2->transform()};
    // With the pause after the last strike this makes 10.12 s, so he is about 0.12 s into the 0.8
    // s clip when WakeUp is called.
    loop.RunSeconds(9.5f, kFrame);
    ASSERT_EQ(npc->state, State::Wake);
    npc->WakeUp();                  // the "Wake" clip is still running
    loop.RunSeconds(1.0f, kFrame);  // both clips have ended
    EXPECT_EQ(npc->state, State::Sitdown);
    EXPECT_EQ(npc->desk.Get(), spare1);
    EXPECT_TRUE(spare1->isSit);
    EXPECT_FALSE(spare2->isSit) << "not moved on to a second desk";
    EXPECT_EQ(gm->emptySlotList.size(), 1u);
    EXPECT_TRUE(Holds(gm->emptySlotList, spare2->transform()));
}

// The boss still heading for him after he has sat down again must not get him up.
TEST_F(NpcTest, BossReachingHimOnceSeatedAgainLeavesHimAtHisDesk) {
    Open();
    for (int i = 0; i < 3; ++i) {
        Strike(+1);
        Pause();
    }
    spare1->transform()->SetPosition(npc->transform()->position() + Vec3(2, 0, 0));
    // A free desk close by gives a mistaken wake-up somewhere to send him; with none free, such a
    // move might not show.
    gm->emptySlotList.push_back(spare1->transform());
    loop.RunSeconds(11.0f, kFrame);  // the stun and the "Wake" clip are over
    ASSERT_EQ(npc->state, State::Sitdown);
    ASSERT_EQ(npc->desk.Get(), own);

    npc->WakeUp();
    loop.RunSeconds(1.0f, kFrame);
    EXPECT_EQ(npc->state, State::Sitdown);
    EXPECT_EQ(npc->desk.Get(), own);
    EXPECT_EQ(npc->transform()->parent(), own->transform());
    EXPECT_FALSE(spare1->isSit);
    EXPECT_TRUE(Holds(gm->emptySlotList, spare1->transform()));
}

TEST_F(NpcTest, CounterOnlyWithinReachAgainstAStandingLivingPlayer) {
    struct Case {
        float distance;
        PlayerFSM::State playerState;
        bool counters;
    };
    // 1.75 is within reach and 1.85 is not, so the limit lies between them. A running player can
    // be countered as well as an idle one.
    for (Case c : {Case{1.0f, PlayerFSM::State::Idle, true}, Case{1.75f, PlayerFSM::State::Run, true},
                   Case{1.85f, PlayerFSM::State::Idle, false}, Case{1.0f, PlayerFSM::State::Sitdown, false},
                   Case{1.0f, PlayerFSM::State::Die, false}}) {
        SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(static_cast<int>(c.playerState)));
        SetUp();
        Open();
        Strike(+1);
        ASSERT_EQ(npc->state, State::Damage);
        // Makes the counter certain once its conditions hold; it has to be set before the check,
        // which comes about 0.51 s after the strike.
        npc->counterPercent = 100;
        const Vec3 at = npc->transform()->position();
        player->transform()->SetPosition(Vec3(at.x + c.distance, at.y, at.z));
        player->state = c.playerState;
        loop.RunSeconds(0.55f, kFrame);
        if (c.counters) {
            EXPECT_EQ(npc->state, State::Attack);
            EXPECT_EQ(player->state, PlayerFSM::State::Damage);
            EXPECT_TRUE(SameRotation(npc->transform()->rotation(), Quat::Yaw(90))) << "faces the player";
            loop.RunSeconds(0.6f, kFrame);  // the "Attack" clip is 0.5 s
            EXPECT_EQ(npc->state, State::Sitdown);
            EXPECT_EQ(npc->hp, -1) << "the balance stays";
            EXPECT_TRUE(SameRotation(npc->transform()->rotation(), Quat::Yaw(180)));
        } else {
            EXPECT_EQ(npc->state, State::Damage);
            EXPECT_EQ(player->state, c.playerState);
        }
        TearDown();
    }
}

// Out of reach the check still draws its number, so what follows in a seeded run does not depend on
// where the player stood.
TEST_F(NpcTest, ACounterCheckOutOfReachStillDrawsItsNumber) {
    Open();
    Strike(+1);
    ASSERT_EQ(npc->state, State::Damage);
    const Vec3 at = npc->transform()->position();
    // 5 units is well outside the reach, which ends below 1.85.
    player->transform()->SetPosition(Vec3(at.x + 5, at.y, at.z));
    player->state = PlayerFSM::State::Idle;
    engine::Random::InitState(11);
    engine::Random::Range(0, 100);
    // The number that follows exactly one draw serves as a fingerprint. If the run below drew none
    // or two, its next number would differ, so nothing else in this scene may draw during that
    // time either.
    const uint64_t afterOneDraw = engine::Random::NextU64();

    engine::Random::InitState(11);
    loop.RunSeconds(0.55f, kFrame);  // one check, at 0.51 s
    EXPECT_EQ(npc->state, State::Damage);
    EXPECT_EQ(engine::Random::NextU64(), afterOneDraw);
}

TEST_F(NpcTest, CriticalStrikeShowsItsEffectUnderTheCoworker) {
    Open();
    Strike(+1, true);
    EXPECT_EQ(npc->hp, -2);
    // The effect is looked up under the coworker by the name in its prefab, and the prefab's
    // offset (0, 1, 0) must still hold relative to him.
    engine::Transform* spark = npc->transform()->Find("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->localPosition(), Vec3(0, 1, 0));
}

}  // namespace
}  // namespace game::stagetest
