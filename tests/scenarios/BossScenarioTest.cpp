// The boss on the shipped office: leaving a seated player alone, the chase and the throw, being caught,
// the pass-through obstacles and the end of the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/foundation/Names.h"
#include "game/profile/UserInfo.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::Vec3;
using game::eReview;
using game::eUIWindowType;
using game::NpcFSM;
using BossState = game::EnemyFSM::State;
using PlayerState = game::PlayerFSM::State;

const Vec3 kBossStart{14.7f, 9.25f, -1.45f};
const Vec3 kPlayerRestart{7.63f, 1.25f, -9.8f};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_LT(Vec3::Distance(a, b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Yaw in degrees folded into (-180, 180].
float Yaw(const engine::Transform* t) {
    float y = std::fmod(t->eulerAngles().y, 360.0f);
    if (y > 180) y -= 360;
    if (y <= -180) y += 360;
    return y;
}

// The angry mark over the boss's head, or null.
engine::Entity* AngryMark() {
    return engine::Entity::Find(game::EnemyFSM::AngryEffectName);
}

// One stage with the boss, played from the count-down on.
struct BossRun {
    // Stage 2 is the first with the boss; the review is high enough to survive a catch unless a test
    // sets its own.
    void Begin(int stage = 2, eReview review = eReview::S) {
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = stage;
            info.Review = review;
        });
        boss = h.Boss();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(boss->aiPath.Get(), nullptr);
        ASSERT_TRUE(h.StartCountDown());
    }
    // For cases about the anger clock and the throw, where a catch would end the chase first.
    void SlowBoss(float speed) {
        boss->enemySpeed = speed;
        boss->aiPath->maxSpeed = speed;
    }
    void StandUp() {
        ASSERT_EQ(h.Player()->state, PlayerState::Sitdown);
        h.PressAttack();
        h.Step();
        ASSERT_EQ(h.Player()->state, PlayerState::Idle);
    }
    // Sits back down at the chair he stands at.
    void SitHere() {
        ASSERT_TRUE(h.StepUntil([&] { return h.Player()->IsCanSit; }, 0.2f));
        h.PressAttack();
        h.Step();
        ASSERT_EQ(h.Player()->state, PlayerState::Sitdown);
    }

    ScenarioHarness h;
    game::EnemyFSM* boss = nullptr;
};

// A seated player is left alone: the boss walks to every stunned coworker and wakes him (before his own
// ten seconds are up), then goes home, faces the camera and stays there. Nothing of a chase happens on
// the way, not even when he passes right beside the seated player.
TEST(BossScenarioTest, SeatedPlayerIsNeverChasedAndTheBossWakesEveryoneThenGoesHome) {
    BossRun r;
    auto& h = r.h;
    ASSERT_NO_FATAL_FAILURE(r.Begin());
    r.SlowBoss(0.2f);  // far away while the coworkers are robbed; sitting down restores his speed
    ASSERT_NO_FATAL_FAILURE(r.StandUp());
    NpcFSM* right = h.FrontRowCoworker(11);
    NpcFSM* left = h.FrontRowCoworker(5);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // They lie long enough that only the boss can wake them.
    right->stunTime = 60;
    left->stunTime = 60;
    ASSERT_TRUE(h.StrikeUntilStunned(right, true));
    ASSERT_TRUE(h.StrikeUntilStunned(left, false));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    game::DeskFSM* leftDesk = left->desk.Get();
    ASSERT_TRUE(h.SitAt(leftDesk));
    r.SlowBoss(2.0f);  // the stage's speed again

    const eReview review = h.Profile().Review;
    const int throws = h.SoundCount("Throw");
    bool wokeRight = false, wokeLeft = false;
    bool home = h.StepUntil(
        [&] {
            EXPECT_EQ(h.Player()->state, PlayerState::Sitdown);
            EXPECT_NE(r.boss->aiPath->target.Get(), h.Player()->transform());
            EXPECT_FALSE(r.boss->isAngry);
            EXPECT_EQ(AngryMark(), nullptr);
            EXPECT_TRUE(h.Projectiles().empty());
            wokeRight = wokeRight || right->state == NpcFSM::State::Awake;
            wokeLeft = wokeLeft || left->state == NpcFSM::State::Awake;
            return wokeRight && wokeLeft && r.boss->state == BossState::Idle;
        },
        40);
    ASSERT_TRUE(home) << "boss state " << static_cast<int>(r.boss->state);
    EXPECT_TRUE(h.Manager()->stunNpcList.empty());
    // He stops where his volume meets the start point's, a little short of its centre.
    ExpectNear(r.boss->transform()->position(), kBossStart, 1.5f);
    EXPECT_NEAR(std::fabs(Yaw(r.boss->transform())), 180.0f, 0.5f);

    // He stays: no target, no step.
    const Vec3 at = r.boss->transform()->position();
    h.StepSeconds(5);
    EXPECT_EQ(r.boss->state, BossState::Idle);
    ExpectNear(r.boss->transform()->position(), at, 1e-3f);
    EXPECT_EQ(h.Profile().Review, review);
    EXPECT_EQ(h.SoundCount("Throw"), throws);
    EXPECT_EQ(h.SoundCount("EndCaptured"), 0);
    EXPECT_EQ(right->state, NpcFSM::State::Sitdown);
    EXPECT_EQ(left->state, NpcFSM::State::Sitdown);
    ExpectNoProblems(h);
}

// Standing up starts the chase at once and the anger clock with it: the mark shows 3 s before the throw,
// which comes 10 s after standing up. Sitting down 9 s in takes the mark away and no throw comes;
// standing again starts a fresh 10 s.
TEST(BossScenarioTest, StandingStartsAChaseThatThrowsAfterTenSecondsUnlessHeSits) {
    BossRun r;
    auto& h = r.h;
    ASSERT_NO_FATAL_FAILURE(r.Begin());
    r.SlowBoss(0.3f);  // he must not reach the player within the 20 s under test
    ASSERT_NO_FATAL_FAILURE(r.StandUp());
    h.Step();
    EXPECT_EQ(r.boss->state, BossState::Run);
    EXPECT_EQ(r.boss->aiPath->target.Get(), h.Player()->transform());
    EXPECT_TRUE(r.boss->isAngry);

    // 9 s in: the mark has been up for 2 s; sitting removes it and nothing is thrown.
    h.StepSeconds(6.8f);
    EXPECT_EQ(AngryMark(), nullptr);
    h.StepSeconds(0.4f);
    engine::Entity* mark = AngryMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->transform()->parent(), r.boss->transform()->Find(game::ObjectNames::PositionAnchor));
    h.StepSeconds(1.75f);
    ASSERT_NO_FATAL_FAILURE(r.SitHere());
    EXPECT_EQ(AngryMark(), nullptr);
    EXPECT_FALSE(r.boss->isAngry);
    const bool thrown =
        h.StepUntil([&] { return !h.Projectiles().empty() || r.boss->state == BossState::Skill; }, 5);
    EXPECT_FALSE(thrown);
    EXPECT_EQ(h.SoundCount("Throw"), 0);

    // Up again: a whole new 10 s.
    ASSERT_NO_FATAL_FAILURE(r.StandUp());
    int frames = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            ++frames;
            return !h.Projectiles().empty();
        },
        12));
    EXPECT_NEAR(frames * ScenarioHarness::kFrame, 10.0f, 3 * ScenarioHarness::kFrame);
    EXPECT_EQ(r.boss->state, BossState::Skill);
    EXPECT_EQ(h.SoundCount("Throw"), 1);
    ExpectNoProblems(h);
}

// The throw flies from the boss's head at where the player's head was at that moment, at twice the
// stage's projectile speed. Standing in the line he is hit; walking out of it he is missed; seated or
// shielded nothing happens to him. A throw that misses ends at the office's walls.
TEST(BossScenarioTest, ProjectileAimsWhereTheHeadWasAndEndsAtTheWalls) {
    enum class Then { Stays, WalksAside, SitsDown, Shielded };
    struct Case {
        const char* name;
        Then then;
        bool hit;
    };
    for (const Case& c :
         {Case{"stays", Then::Stays, true}, Case{"walks aside", Then::WalksAside, false},
          Case{"sits down", Then::SitsDown, false}, Case{"shielded", Then::Shielded, false}}) {
        SCOPED_TRACE(c.name);
        BossRun r;
        auto& h = r.h;
        ASSERT_NO_FATAL_FAILURE(r.Begin(2, eReview::B));
        r.SlowBoss(0.3f);
        ASSERT_NO_FATAL_FAILURE(r.StandUp());
        if (c.then == Then::Shielded) h.Player()->SkillActive(game::eSkillType::Shield, 20, 0, nullptr);

        Vec3 head;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                head = h.PlayerHead();
                return !h.Projectiles().empty();
            },
            12));
        engine::Entity* thrown = h.Projectiles().front();
        engine::Ref<engine::Entity> ref(thrown);
        auto* body = thrown->GetComponent<engine::Body>();
        ASSERT_NE(body, nullptr);
        const Vec3 from = thrown->transform()->position();
        const Vec3 aim = (head - from).normalized();
        const float speed = body->velocity.magnitude();
        EXPECT_NEAR(speed, 2 * 3.0f, 0.05f);  // stage 2 throws at 3.0
        EXPECT_GT(Vec3::Dot(body->velocity / speed, aim), 0.999f);
        engine::Transform* bossHead = r.boss->transform()->Find(game::EnemyFSM::HeadNode);
        ASSERT_NE(bossHead, nullptr);
        ExpectNear(from, bossHead->position(), 0.2f);

        if (c.then == Then::WalksAside) h.HoldKey(engine::KeyCode::A);
        if (c.then == Then::SitsDown) {
            ASSERT_NO_FATAL_FAILURE(r.SitHere());
        }

        Vec3 last = from;
        const bool gone = h.StepUntil(
            [&] {
                if (ref) last = ref->transform()->position();
                return !ref;
            },
            6);
        h.ReleaseAllKeys();
        ASSERT_TRUE(gone);
        if (c.hit) {
            EXPECT_EQ(h.Player()->state, PlayerState::Die);
            EXPECT_EQ(h.Profile().Review, eReview::C);
            EXPECT_EQ(h.SoundCount("EndThrow"), 1);
            ExpectNear(last, h.PlayerHead(), 1.5f);
        } else {
            EXPECT_NE(h.Player()->state, PlayerState::Die);
            EXPECT_EQ(h.Profile().Review, eReview::B);
            EXPECT_EQ(h.SoundCount("EndThrow"), 0);
            if (c.then == Then::Shielded) {
                // Taken harmlessly where he stands.
                ExpectNear(last, h.PlayerHead(), 1.5f);
            } else {
                // Flew past him on to a wall of the office (x 0..20, y 0..12).
                const bool atWall = last.x < 0.6f || last.x > 19.4f || last.y < 0.6f || last.y > 11.4f;
                EXPECT_TRUE(atWall) << last.x << ", " << last.y;
                EXPECT_GT(Vec3::Distance(last, from), Vec3::Distance(head, from));
            }
        }
        ExpectNoProblems(h);
    }
}

// Caught at C or better: one grade down, the rank-down notice, and 2 s later both back at their restart
// points with the clock running on the time that was left. Caught at D: F and the game-over window, and
// nothing restarts.
TEST(BossScenarioTest, CaughtCostsAGradeAndRestartsOrEndsTheGameAtD) {
    struct Case {
        eReview before, after;
        bool restarts;
    };
    for (const Case& c : {Case{eReview::C, eReview::D, true}, Case{eReview::S, eReview::A, true},
                          Case{eReview::D, eReview::F, false}}) {
        SCOPED_TRACE(static_cast<int>(c.before));
        BossRun r;
        auto& h = r.h;
        ASSERT_NO_FATAL_FAILURE(r.Begin(2, c.before));
        ASSERT_NO_FATAL_FAILURE(r.StandUp());  // and waits beside his chair
        ASSERT_TRUE(h.StepUntil([&] { return h.Player()->state == PlayerState::Die; }, 9));
        EXPECT_EQ(h.SoundCount("EndCaptured"), 1);
        EXPECT_EQ(r.boss->state, BossState::Rage);
        EXPECT_FALSE(h.Manager()->IsTimer);
        EXPECT_EQ(h.Profile().Review, c.after);
        EXPECT_EQ(h.IsShown(eUIWindowType::UIRankDown), c.restarts);
        EXPECT_EQ(h.IsShown(eUIWindowType::UIGameOver), !c.restarts);
        const float left = h.Manager()->TimeLimit;

        if (c.restarts) {
            int frames = 0;
            ASSERT_TRUE(h.StepUntil(
                [&] {
                    ++frames;
                    return !h.IsShown(eUIWindowType::UIRankDown);
                },
                3));
            EXPECT_NEAR(frames * ScenarioHarness::kFrame, 2.0f, 3 * ScenarioHarness::kFrame);
            EXPECT_TRUE(h.Manager()->IsTimer);
            EXPECT_EQ(h.Player()->state, PlayerState::Idle);
            ExpectNear(h.Player()->transform()->position(), kPlayerRestart, 1e-3f);
            ExpectNear(r.boss->transform()->position(), kBossStart, 0.05f);
            EXPECT_NEAR(std::fabs(Yaw(r.boss->transform())), 180.0f, 0.5f);
            EXPECT_FLOAT_EQ(h.Manager()->TimeLimit, left);  // the clock stood still meanwhile
            h.StepSeconds(1);
            EXPECT_LT(h.Manager()->TimeLimit, left - 0.9f);
            EXPECT_FALSE(h.IsShown(eUIWindowType::UIGameOver));
        } else {
            const Vec3 at = h.Player()->transform()->position();
            h.StepSeconds(3);
            EXPECT_EQ(h.Player()->state, PlayerState::Die);
            EXPECT_FALSE(h.Manager()->IsTimer);
            EXPECT_FLOAT_EQ(h.Manager()->TimeLimit, left);
            EXPECT_TRUE(h.IsShown(eUIWindowType::UIGameOver));
            EXPECT_FALSE(h.IsShown(eUIWindowType::UIRankDown));
            ExpectNear(h.Player()->transform()->position(), at, 1e-3f);
            EXPECT_EQ(h.Profile().Review, eReview::F);
        }
        EXPECT_EQ(h.SoundCount("EndCaptured"), 1);
        ExpectNoProblems(h);
    }
}

// The roaming coworker's box and the roamer himself ("BOX", "ROAMER" on stage 4), with the obstacle's
// solid collider and its half width along x.
struct Obstacle {
    engine::Entity* object = nullptr;
    engine::Collider* collider = nullptr;
    float halfWidth = 0;
};

Obstacle FindObstacle(const char* tag) {
    std::vector<engine::Entity*> found = engine::Entity::FindAllTagged(tag);
    if (found.size() != 1) return {};
    Obstacle o{found.front(), found.front()->GetComponent<engine::Collider>(), 0};
    if (auto* box = dynamic_cast<engine::BoxCollider*>(o.collider)) o.halfWidth = box->size.x / 2;
    if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(o.collider)) o.halfWidth = capsule->radius;
    return o;
}

// Solid while alone, a trigger while the boss overlaps it (the stay events keep it so) and solid again
// once he has left.
TEST(BossScenarioTest, ObstaclesLetTheBossThroughUntilHeHasLeft) {
    for (const char* tag : {"BOX", "ROAMER"}) {
        SCOPED_TRACE(tag);
        BossRun r;
        auto& h = r.h;
        ASSERT_NO_FATAL_FAILURE(r.Begin(4));  // the first stage with a roaming coworker
        const Obstacle obstacle = FindObstacle(tag);
        ASSERT_NE(obstacle.collider, nullptr);
        engine::Collider* solid = obstacle.collider;
        EXPECT_FALSE(solid->isTrigger);
        const Vec3 o = obstacle.object->transform()->position();

        // The boss crosses it along x, moved by hand at his stage speed, while the player sits.
        r.boss->aiPath->canMove = false;
        const float reach = obstacle.halfWidth + game::EnemyFSM::ChaseRadius;
        const float step = 2.2f * ScenarioHarness::kFrame;
        bool wasTrigger = false;
        for (float dx = -reach - 0.6f; dx <= reach + 0.6f; dx += step) {
            r.boss->transform()->SetPosition({o.x + dx, o.y, o.z});
            h.Step();
            // Seen at the physics step after the move; judge by where he stood one step earlier.
            const float seen = dx - step;
            if (std::fabs(seen) < reach - 0.12f) {
                EXPECT_TRUE(solid->isTrigger) << "overlap at dx " << seen;
            } else if (std::fabs(seen) > reach + 0.12f) {
                EXPECT_FALSE(solid->isTrigger) << (seen > 0 ? "left" : "not yet") << " at dx " << seen;
            }
            wasTrigger = wasTrigger || solid->isTrigger;
        }
        EXPECT_TRUE(wasTrigger);
        ExpectNoProblems(h);
    }
}

// The player never gets through them. Walking at the box along the row or up the floor he stops on its
// near side, as he does at a wall; the roaming coworker is round, so he may slide round him but never
// into his volume.
TEST(BossScenarioTest, ObstaclesBlockThePlayer) {
    for (const char* tag : {"BOX", "ROAMER"}) {
        SCOPED_TRACE(tag);
        BossRun r;
        auto& h = r.h;
        ASSERT_NO_FATAL_FAILURE(r.Begin(4));
        r.SlowBoss(0.2f);  // the obstacle, not the boss, is under test
        const Obstacle obstacle = FindObstacle(tag);
        ASSERT_NE(obstacle.collider, nullptr);
        const Vec3 o = obstacle.object->transform()->position();
        ASSERT_NO_FATAL_FAILURE(r.StandUp());
        struct Approach {
            const char* from;
            float dx, dy;
            engine::KeyCode key;
        };
        for (const Approach& a : {Approach{"the left", -2.0f, 0, engine::KeyCode::D},
                                  Approach{"below", 0, -2.0f, engine::KeyCode::W}}) {
            SCOPED_TRACE(a.from);
            ASSERT_TRUE(h.WalkTo(o.x - 2.0f, o.y - 2.0f, 0.08f, 6));  // clear of it first
            ASSERT_TRUE(h.WalkTo(o.x + a.dx, o.y + a.dy, 0.08f, 6));
            h.HoldKey(a.key);
            float farthest = -1e9f;  // how far past the obstacle's centre he got, on screen
            float nearest = 1e9f;    // the closest the two upright axes came
            for (int i = 0; i < 90; ++i) {
                h.Step();
                const Vec3 p = h.Player()->transform()->position();
                farthest = std::max(farthest, a.dx != 0 ? p.x - o.x : p.y - o.y);
                nearest = std::min(nearest, std::hypot(p.x - o.x, p.z - o.z));
            }
            h.ReleaseAllKeys();
            if (std::string_view(tag) == "BOX") {
                EXPECT_LT(farthest, -obstacle.halfWidth) << "got past it";
            } else {
                const float touching =
                    obstacle.halfWidth + h.Player()->GetComponent<engine::CapsuleMover>()->radius;
                EXPECT_GT(nearest, touching - 0.05f) << "walked into him";
            }
            EXPECT_FALSE(obstacle.collider->isTrigger);
        }
        ExpectNoProblems(h);
    }
}

// When the clock runs out mid-chase the boss turns Idle and stays so: no step, no throw, no catch.
TEST(BossScenarioTest, TimeOverLeavesTheBossIdleForGood) {
    BossRun r;
    auto& h = r.h;
    ASSERT_NO_FATAL_FAILURE(r.Begin());
    ASSERT_NO_FATAL_FAILURE(r.StandUp());
    h.StepSeconds(2);
    ASSERT_EQ(r.boss->state, BossState::Run);
    h.Manager()->TimeLimit = 0.5f;  // the end of the clock, not the wait, is under test
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 3));
    h.Step();
    EXPECT_EQ(r.boss->state, BossState::Idle);
    const Vec3 at = r.boss->transform()->position();
    const eReview review = h.Profile().Review;
    h.StepSeconds(12);  // past the moment the anger clock would have thrown
    EXPECT_EQ(r.boss->state, BossState::Idle);
    ExpectNear(r.boss->transform()->position(), at, 1e-3f);
    EXPECT_TRUE(h.Projectiles().empty());
    EXPECT_EQ(h.SoundCount("Throw"), 0);
    EXPECT_EQ(h.Profile().Review, review);
    EXPECT_NE(h.Player()->state, PlayerState::Die);
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
