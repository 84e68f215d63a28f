/*
 * Drives the player's state machine through a small simulated office, then checks two camera-side
 * components on their own. PlayerTest::SetUp writes the stage data and prefabs, builds the game
 * and leaves the player seated at his own desk with the clock running, so tests that need him on
 * his feet call StandUp first. A test then injects keys or calls the player directly, advances
 * simulated time through loop, and reads back his state, his position, the profile and the window
 * lists kept by ui. The waits are worked out from the clip lengths and skill durations, so
 * changing either shifts what the checks see. Held keys and the screen size outlive an entity and
 * have to be put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/Quat.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerRouter.h"
#include "game/stage/CameraLookAt.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/EquipSkill.h"
#include "game/stage/FullScreenUtil.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerAni.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIJoystick.h"
#include "tests/game/StageTestWorld.h"

namespace game::playertest {
namespace {

using engine::Entity;
using engine::Input;
using engine::KeyCode;
using engine::Quat;
using engine::Vec3;
using stagetest::StageRow;
using State = PlayerFSM::State;

constexpr float kFrame = 1.0f / 60;
constexpr float kSpeed = 2.0f;
// This and the next constant repeat the Attack and Damage lengths in the CharA prefab below.
// Change them together: the waits computed from them decide whether a clip has ended when the
// state is read.
constexpr float kAttackClip = 0.4f;
constexpr float kDamageClip = 0.5f;

bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    return Vec3::Distance(a, b) < eps;
}
bool SameRotation(const Quat& a, const Quat& b) {
    // A quaternion and its negation are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows about 1.6 degrees of difference.
    return std::abs(Quat::Dot(a, b)) > 0.9999f;
}

// A skill record as the HUD hands it over.
EquipSkill Skill(eSkillType type, int duration, int value) {
    EquipSkill s;
    s.SkillType = type;
    // Duration counts in seconds of loop time. Value is a percentage for SpeedUp and Critical; the
    // Spoon and Shield tests pass 0.
    s.Duration = duration;
    s.Value = value;
    return s;
}

// One office row: the player's desk, a free desk and a coworker's desk, 4 units apart, and a joystick.
class PlayerTest : public stagetest::StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        StageRow row;
        // The walking distances and the speed-up check are computed from this same constant.
        row.playerSpeed = kSpeed;
        WriteStages({row});
        WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player", R"({"position": [2, 0, 0]})"),
                               Point("Free", "Employee", "Back", "None", R"({"position": [6, 0, 0]})"),
                               Point("Taken", "Employee", "Front", "NpcF00", R"({"position": [10, 0, 0]})")});
        WritePrefab("Prefab/Character/Player", R"({"components": [
                        {"type": "CapsuleMover", "radius": 0.4},
                        {"type": "PlayerFSM"}, {"type": "PlayerAni"}]})");
        // The striking volume sits on the model, around the body.
        WritePrefab("Prefab/Character/CharA", R"({"name": "Model", "components": [
                        {"type": "Animation", "autoPlay": false, "clips": [
                            {"name": "Idle", "length": 1, "wrapMode": "Loop"},
                            {"name": "Run", "length": 1, "wrapMode": "Loop"},
                            {"name": "Attack", "length": 0.4}, {"name": "Damage", "length": 0.5},
                            {"name": "Die", "length": 1}, {"name": "Sitdown", "length": 1}]}],
                      "children": [{"name": "Head", "tag": "HEAD", "components": [
                          {"type": "SphereCollider", "isTrigger": true, "radius": 0.6}]}]})");
        Profile().StageID = 1;
        Profile().IsIntro = true;
        // The joystick exists before the stage is built and the first frame runs, since the keys
        // reach the player by way of it.
        stick = Entity::Create("JoyStickBG_Sprite")->AddComponent<UIJoystick>();
        gm = Build();
        loop.Frame(kFrame);
        player = Entity::Find("Player")->GetComponent<PlayerFSM>();
        ASSERT_TRUE(player);
        for (DeskFSM* d : DesksByX()) desks.emplace_back(d);
        // Own, Free and Taken index this list without a check. A fatal failure here in SetUp keeps
        // the test body from running.
        ASSERT_EQ(desks.size(), 3u);
        // Forgets windows opened while the stage was built, so that tests can compare the list
        // exactly.
        ui.shown.clear();
        // With the clock stopped he neither walks nor can be hit, so the tests start with it
        // running and stop it where that matters.
        gm->IsTimer = true;
    }
    void TearDown() override {
        // Injected keys stay down until released, and one test ends with D still held. Without
        // this the next test would start with him walking.
        for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) Input::InjectKeyUp(k);
        StageWorld::TearDown();
    }

    static std::vector<DeskFSM*> DesksByX() {
        std::vector<DeskFSM*> out;
        for (Entity* g : Entity::FindAllTagged("DESK"))
            if (auto* d = g->GetComponent<DeskFSM>()) out.push_back(d);
        // Sorting by x ties the order to the layout, 2, 6 and 10, and not to the order in which
        // the tag search returns the desks.
        std::sort(out.begin(), out.end(), [](DeskFSM* a, DeskFSM* b) {
            return a->transform()->position().x < b->transform()->position().x;
        });
        return out;
    }
    DeskFSM& Own() { return *desks[0]; }
    DeskFSM& Free() { return *desks[1]; }
    DeskFSM& Taken() { return *desks[2]; }
    // npcPosition is an offset in the desk's own space. Sitting down parents him to the desk at
    // this same local position.
    Vec3 SeatOf(DeskFSM& d) { return d.transform()->TransformPoint(player->npcPosition); }
    bool InEmptyList(DeskFSM& d) {
        for (auto& t : gm->emptySlotList)
            if (t.Get() == d.transform()) return true;
        return false;
    }

    void StandUp() {
        // The frame afterwards lets the state machine and the physics catch up before a test reads
        // or moves him.
        player->StandUp();
        loop.Frame(kFrame);
    }
    // Standing, put next to a desk (at its seat) and let the physics see it.
    void StandAt(DeskFSM& d) {
        player->transform()->SetPosition(SeatOf(d));
        loop.RunFrames(6);
    }
    // Standing in open floor, away from every desk.
    void StandInTheOpen() {
        // The desks lie at y 0 and z 0, so this point is well clear of all three volumes.
        player->transform()->SetPosition({4, 6, 5});
        loop.RunFrames(6);
    }
    void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) Input::InjectKeyDown(k);
    }
    void Release(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) Input::InjectKeyUp(k);
    }
    // The boss without his path: he only has to hear the player.
    EnemyFSM* Enemy(const Vec3& at) {
        Entity* e = Entity::Create("Enemy");
        e->transform()->SetPosition(at);
        return e->AddComponent<EnemyFSM>();
    }

    UIJoystick* stick = nullptr;
    GameManager* gm = nullptr;
    PlayerFSM* player = nullptr;
    // References and not raw pointers, so an entry can be tested for a desk that has been
    // destroyed.
    std::vector<engine::Ref<DeskFSM>> desks;
};

// ---- walking

TEST_F(PlayerTest, KeysWalkInFourDirectionsDiagonalsHorizontallyFacingTheFourYaws) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        Vec3 direction;
        float yaw;
    };
    const Case cases[] = {
        {{KeyCode::D}, {1, 0, 0}, 90},
        {{KeyCode::A}, {-1, 0, 0}, -90},
        {{KeyCode::W}, {0, 1, 1}, 0},
        {{KeyCode::S}, {0, -1, -1}, 180},
        {{KeyCode::W, KeyCode::D}, {1, 0, 0}, 90},
        {{KeyCode::S, KeyCode::A}, {-1, 0, 0}, -90},
    };
    StandUp();
    StandInTheOpen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        Hold(c.keys);
        loop.RunFrames(2);  // the joystick and the player may see the keys a frame apart
        ASSERT_EQ(player->state, State::Run);
        // Measured from here, once he is already running, so the frames spent noticing the key
        // don't shorten the distance.
        const Vec3 before = player->transform()->position();
        loop.RunFrames(30);
        const Vec3 moved = player->transform()->position() - before;
        // 2 units per second over 30 frames of 1/60 s is 1 unit. For W that means (0, 1, 1), the
        // full speed on both axes and not a normalized direction. The wider tolerance absorbs the
        // rounding of 30 small steps.
        EXPECT_TRUE(Near(moved, c.direction * (kSpeed * 30 * kFrame), 1e-3f))
            << moved.x << " " << moved.y << " " << moved.z;
        EXPECT_TRUE(SameRotation(player->transform()->rotation(), Quat::Yaw(c.yaw)));
        Release(c.keys);
        loop.RunFrames(2);
        EXPECT_EQ(player->state, State::Idle);
    }
}

TEST_F(PlayerTest, WithoutTheClockHeRunsOnTheSpotAndSeatedHeIgnoresKeys) {
    const Vec3 seat = player->transform()->position();
    Hold({KeyCode::D});
    loop.RunFrames(10);
    EXPECT_EQ(player->state, State::Sitdown);
    EXPECT_TRUE(Near(player->transform()->position(), seat));

    gm->IsTimer = false;
    // D is still down from the first half, so he starts running as soon as he stands. The position
    // is still compared with the seat: standing up alone must not shift him either.
    StandUp();
    loop.RunFrames(10);
    EXPECT_EQ(player->state, State::Run);
    EXPECT_TRUE(Near(player->transform()->position(), seat));
}

// ---- desks

TEST_F(PlayerTest, StandingUpFreesHisDeskAndSittingTakesOnlyAFreeOne) {
    EXPECT_EQ(player->state, State::Sitdown);
    StandUp();
    EXPECT_EQ(player->state, State::Idle);
    EXPECT_TRUE(player->IsMove);
    EXPECT_FALSE(Own().isSit);
    EXPECT_TRUE(InEmptyList(Own()));
    EXPECT_FLOAT_EQ(player->GetComponent<engine::CapsuleMover>()->radius, PlayerFSM::StandRadius);

    // Next to a coworker's desk the attack button swings.
    StandAt(Taken());
    EXPECT_FALSE(player->IsCanSit);
    // A request to sit without a free desk in reach is ignored and leaves his state alone.
    player->Sitdown();
    EXPECT_EQ(player->state, State::Idle);
    player->AttackNPC();
    EXPECT_EQ(player->state, State::Attack);
    loop.RunSeconds(kAttackClip + 0.1f);
    EXPECT_EQ(player->state, State::Idle);

    // Next to the free desk it sits him down there.
    gm->emptySlotList.emplace_back(Free().transform());
    // The desk's direction picks the way he faces once seated: no rotation for Back, a half turn
    // for Front.
    Free().deskDir = eDeskDirection::Back;
    StandAt(Free());
    ASSERT_TRUE(player->IsCanSit);
    ASSERT_EQ(player->desk.Get(), &Free());
    player->AttackNPC();
    EXPECT_EQ(player->state, State::Idle) << "no swing next to a free desk";
    player->Sitdown();
    EXPECT_EQ(player->state, State::Sitdown);
    EXPECT_FALSE(player->IsMove);
    EXPECT_TRUE(Free().isSit);
    EXPECT_FALSE(InEmptyList(Free()));
    EXPECT_EQ(player->transform()->parent(), Free().transform());
    EXPECT_TRUE(Near(player->transform()->localPosition(), player->npcPosition));
    EXPECT_TRUE(SameRotation(player->transform()->rotation(), Quat::identity())) << "a back desk";
    EXPECT_FLOAT_EQ(player->GetComponent<engine::CapsuleMover>()->radius, PlayerFSM::SitRadius);
    // IsCanSit follows from the desk's volume and its isSit flag as frames run, so it needs a few
    // frames to drop.
    loop.RunFrames(3);
    EXPECT_FALSE(player->IsCanSit) << "his own seat is taken now";
}

TEST_F(PlayerTest, StandingUpAndPressingAgainSitsHimBackAtTheSameDesk) {
    StandUp();
    // He has not moved, so he is still inside the desk's volume; the frames let it be noticed
    // again now that the desk is free.
    loop.RunFrames(3);
    ASSERT_TRUE(player->IsCanSit);
    player->Sitdown();
    EXPECT_EQ(player->state, State::Sitdown);
    EXPECT_TRUE(Own().isSit);
    EXPECT_FALSE(InEmptyList(Own()));
    EXPECT_TRUE(SameRotation(player->transform()->rotation(), Quat::Yaw(180))) << "a front desk";
}

TEST_F(PlayerTest, LeavingTheDeskVolumeForgetsTheDeskAndSittingCalmsTheBoss) {
    StandUp();
    StandInTheOpen();
    EXPECT_FALSE(player->IsCanSit);
    EXPECT_FALSE(player->desk);
    player->Sitdown();
    EXPECT_EQ(player->state, State::Idle);

    StandAt(Own());
    // Created after the last frame was run, so only the Sitdown call itself can have cleared
    // isAngry.
    EnemyFSM* boss = Enemy({14.7f, 9.25f, -1.45f});
    boss->isAngry = true;
    player->Sitdown();
    EXPECT_EQ(player->state, State::Sitdown);
    EXPECT_FALSE(boss->isAngry) << "sitting calms the boss";
}

// ---- striking and counter-attacks

TEST_F(PlayerTest, SwingsCountOncePer061SecondsAndOnlyWhileSwinging) {
    // Relies on the coworker being the second child of his desk.
    Entity* coworker = Taken().transform()->GetChild(1)->entity();
    NpcFSM* npc = coworker->GetComponent<NpcFSM>();
    ASSERT_TRUE(npc);
    // Rules out a counter-attack, which would put the player into Damage and upset the timing
    // below.
    npc->counterPercent = 0;
    StandUp();
    // Level with him, on his left.
    player->transform()->SetPosition(coworker->transform()->position() - Vec3{0.8f, 0, 0});
    loop.RunFrames(3);
    // hp counts upwards here, one for each strike taken.
    EXPECT_EQ(npc->hp, 0) << "standing next to him is no strike";

    // Timeline from this call: the first strike lands by 0.05 s, the clip ends at 0.4 s and the
    // second swing starts at 0.45 s. The 0.61 s window therefore closes between 0.61 and 0.66 s.
    // The check at 0.55 s still sees one strike and the one at 0.70 s sees two, with the second
    // swing running until 0.85 s.
    player->AttackNPC();
    loop.RunFrames(3);
    EXPECT_EQ(npc->hp, 1);
    loop.RunSeconds(0.45f - 3 * kFrame);
    EXPECT_EQ(player->state, State::Idle) << "the swing has ended";
    player->AttackNPC();
    loop.RunSeconds(0.1f);
    EXPECT_EQ(npc->hp, 1) << "within 0.61 s of the first strike";
    loop.RunSeconds(0.15f);
    EXPECT_EQ(npc->hp, 2) << "the second swing lands once the window has passed";
}

TEST_F(PlayerTest, CounterAttackKnocksHimBackAfterADelay) {
    struct Case {
        Vec3 coworkerOffset;  // coworker minus player
        Vec3 knockBack;
    };
    // A coworker to the side pushes him 1 unit away along x, even with a height difference as in
    // (3, -2, 0). One almost straight above or below pushes him by (0, 1, 1) whichever side he is
    // on. One that differs only in z doesn't move him.
    const Case cases[] = {
        {{-0.5f, 0, 0}, {1, 0, 0}}, {{0.3f, 0.1f, 0}, {-1, 0, 0}}, {{3, -2, 0}, {-1, 0, 0}},
        {{0.1f, -2, 0}, {0, 1, 1}}, {{0.1f, 0.5f, 0}, {0, 1, 1}},  {{0, 0, 2}, {0, 0, 0}},
    };
    StandUp();
    for (const Case& c : cases) {
        // Folds the offset into one number that differs for each case: -5, 3.1, 28, -1, 1.5 and 0.
        SCOPED_TRACE(c.coworkerOffset.x * 10 + c.coworkerOffset.y);
        StandInTheOpen();
        const Vec3 start = player->transform()->position();
        player->OnCounter(start + c.coworkerOffset);
        EXPECT_EQ(player->state, State::Damage);
        EXPECT_FALSE(player->IsMove);
        // The push comes between 0.25 s and 0.35 s after the counter, so he is checked on both
        // sides of it.
        loop.RunSeconds(0.25f);
        EXPECT_TRUE(Near(player->transform()->position(), start));
        loop.RunSeconds(0.1f);
        EXPECT_TRUE(Near(player->transform()->position(), start + c.knockBack, 1e-3f));
        // Brings the total to 0.85 s, past the 0.5 s clip that began with the counter.
        loop.RunSeconds(kDamageClip);
        EXPECT_EQ(player->state, State::Idle) << "the damage clip has ended";
    }
}

TEST_F(PlayerTest, CounterDuringASwingKeepsHimStillUntilTheDamageClipEnds) {
    StandUp();
    StandInTheOpen();
    player->AttackNPC();
    loop.RunSeconds(0.2f);
    player->OnCounter(player->transform()->position() + Vec3{1, 0, 0});
    // The swing began at 0 s and the counter came at 0.2 s. This wait ends at 0.6 s, after the
    // swing's clip would have finished at 0.4 s but before the damage clip does at 0.7 s. The end
    // of the swing must not return him to Idle or give him back his movement.
    loop.RunSeconds(kAttackClip);  // the swing's clip ends meanwhile
    EXPECT_EQ(player->state, State::Damage);
    EXPECT_FALSE(player->IsMove);
    loop.RunSeconds(kDamageClip - kAttackClip + 0.05f);
    EXPECT_EQ(player->state, State::Idle);
}

// ---- skills

TEST_F(PlayerTest, SpoonIgnoresCounterAttacksForItsDuration) {
    StandUp();
    StandInTheOpen();
    Entity* effect = Entity::Create("Spoon", player->transform());
    // Turns empty once the entity is destroyed, which is how the end of the effect is seen; the
    // raw pointer could not tell.
    engine::Ref<Entity> effectRef(effect);
    player->SkillActive(Skill(eSkillType::Spoon, 3, 0), effect);
    EXPECT_TRUE(player->IsSkillSpoon);
    const Vec3 start = player->transform()->position();
    player->OnCounter(start + Vec3{1, 0, 0});
    // Longer than the knock-back delay, so a push that had slipped through would show in his
    // position.
    loop.RunSeconds(0.5f);
    EXPECT_EQ(player->state, State::Idle);
    EXPECT_TRUE(Near(player->transform()->position(), start));

    // 3.1 s after the start in total, just past the 3 s duration.
    loop.RunSeconds(2.6f);
    EXPECT_FALSE(player->IsSkillSpoon);
    EXPECT_FALSE(effectRef) << "the effect goes with the skill";
    player->OnCounter(start + Vec3{1, 0, 0});
    EXPECT_EQ(player->state, State::Damage);
}

TEST_F(PlayerTest, SpeedUpReturnsToTheStartingSpeedAndCriticalAlwaysEndsAtTen) {
    // Neither the default nor the skill's value, so the last check can tell a reset to the default
    // from a return to the earlier value.
    player->criticalPercent = 25;
    // The two skills overlap to show that their timers are independent. A null effect is accepted
    // for skills without a visual.
    player->SkillActive(Skill(eSkillType::SpeedUp, 2, 30), nullptr);
    player->SkillActive(Skill(eSkillType::Critical, 3, 40), nullptr);
    EXPECT_TRUE(player->IsSkillSpeedUp);
    EXPECT_TRUE(player->IsSkillCritical);
    // A value of 30 adds 30 percent, giving 2.6, while Critical replaces the percentage: 40, and
    // not 25 + 40.
    EXPECT_FLOAT_EQ(player->speed, kSpeed * 1.3f);
    EXPECT_EQ(player->criticalPercent, 40);
    loop.RunSeconds(2.05f);
    EXPECT_FALSE(player->IsSkillSpeedUp);
    EXPECT_FLOAT_EQ(player->speed, kSpeed);
    EXPECT_TRUE(player->IsSkillCritical);
    loop.RunSeconds(1.0f);
    EXPECT_FALSE(player->IsSkillCritical);
    EXPECT_EQ(player->criticalPercent, PlayerFSM::DefaultCriticalPercent);
}

// ---- projectiles and being caught

class ProjectileCase : public PlayerTest {
protected:
    // Drops a projectile right on the player and runs three frames. The returned reference is
    // empty if the hit consumed it and still set if he ignored it.
    engine::Ref<Entity> Throw() {
        Entity* p = Entity::Create("Projectile");
        p->tag = "PROJECTILE";
        p->transform()->SetPosition(player->transform()->position());
        p->AddComponent<engine::SphereCollider>()->isTrigger = true;
        // Keeps it in place over him, so that a miss can't come from it falling away.
        p->AddComponent<engine::Body>()->useGravity = false;
        engine::Ref<Entity> ref(p);  // taken before the hit may destroy it
        loop.RunFrames(3);
        return ref;
    }
};

TEST_F(ProjectileCase, HitKillsShieldSavesAndSeatedOrStoppedClockIgnoresIt) {
    // A middle grade, so that losing one shows as C without ending the game.
    Profile().Review = eReview::B;
    // Seated: left alone.
    engine::Ref<Entity> p = Throw();
    EXPECT_TRUE(p);
    EXPECT_EQ(player->state, State::Sitdown);
    // An ignored projectile stays where it is and could hit him later, once he is standing or the
    // clock runs again.
    engine::Destroy(p.Get());

    StandUp();
    StandInTheOpen();
    gm->IsTimer = false;
    p = Throw();
    EXPECT_TRUE(p) << "the clock is stopped";
    engine::Destroy(p.Get());
    gm->IsTimer = true;

    player->SkillActive(Skill(eSkillType::Shield, 5, 0), nullptr);
    p = Throw();
    // The shield uses up the projectile but costs neither life nor grade.
    EXPECT_FALSE(p);
    EXPECT_NE(player->state, State::Die);
    EXPECT_EQ(Profile().Review, eReview::B);

    // Together with the three frames inside Throw this outlasts the 5 s shield, which was switched
    // on before the previous throw.
    loop.RunSeconds(5);
    p = Throw();
    EXPECT_FALSE(p);
    EXPECT_EQ(player->state, State::Die);
    EXPECT_EQ(Profile().Review, eReview::C);
    EXPECT_FALSE(gm->IsTimer);
}

TEST_F(PlayerTest, CaughtWithGradesLeftLosesOneAndRestartsTwoSecondsLater) {
    // The two ends of the range in which being caught still leads to a restart: the top grade and
    // the last one above D.
    for (eReview from : {eReview::S, eReview::C}) {
        SCOPED_TRACE(static_cast<int>(from));
        Profile().Review = from;
        ui.shown.clear();
        ui.closed.clear();
        StandUp();
        StandInTheOpen();
        // Up and to the right of him. He still turns to exactly 90 degrees, so he faces along x
        // and not along the slanted line to the boss.
        const Vec3 caughtAt = player->transform()->position() + Vec3{3, 3, 0};
        engine::Ref<EnemyFSM> enemy(Enemy(caughtAt));
        player->Die();
        player->Die();  // a second catch before the restart costs nothing more
        EXPECT_EQ(player->state, State::Die);
        EXPECT_FALSE(player->IsMove);
        EXPECT_FALSE(gm->IsTimer);
        // Only one grade down despite two calls to Die; grades are ordered so that a lower value
        // is worse.
        EXPECT_EQ(static_cast<int>(Profile().Review), static_cast<int>(from) - 1);
        EXPECT_EQ(ui.shown, std::vector<eUIWindowType>{eUIWindowType::UIRankDown});
        EXPECT_TRUE(SameRotation(player->transform()->rotation(), Quat::Yaw(90))) << "he faces the boss";

        loop.RunSeconds(1.9f);
        EXPECT_EQ(player->state, State::Die);
        EXPECT_TRUE(Near(enemy->transform()->position(), caughtAt));
        // Ends one frame past 2 s, so the restart has run by the time it is checked.
        loop.RunSeconds(0.1f + kFrame);
        EXPECT_EQ(ui.closed, std::vector<eUIWindowType>{eUIWindowType::UIRankDown});
        EXPECT_TRUE(Near(enemy->transform()->position(), EnemyFSM::StartPosition, 0.05f));
        EXPECT_TRUE(gm->IsTimer);
        EXPECT_EQ(player->state, State::Idle);
        EXPECT_TRUE(player->IsMove);
        EXPECT_TRUE(Near(player->transform()->position(), PlayerFSM::RestartPosition));
        EXPECT_TRUE(SameRotation(player->transform()->rotation(), Quat::Yaw(180)));
        // The next round creates its own boss. The frame lets the removal finish first, so that
        // only one is present.
        engine::Destroy(enemy->entity());
        loop.Frame(kFrame);
    }
}

TEST_F(PlayerTest, CaughtAtDOrFEndsTheGame) {
    // From D the grade drops to F, and from F it stays there; both end the game.
    for (eReview from : {eReview::D, eReview::F}) {
        SCOPED_TRACE(static_cast<int>(from));
        Profile().Review = from;
        ui.shown.clear();
        StandUp();
        player->Die();
        EXPECT_EQ(Profile().Review, eReview::F);
        EXPECT_EQ(ui.shown, std::vector<eUIWindowType>{eUIWindowType::UIGameOver});
        // Longer than the 2 s after which a restart would come, so its absence means something.
        loop.RunSeconds(2.5f);
        EXPECT_EQ(player->state, State::Die) << "no restart without the game-over window's continue";
        EXPECT_FALSE(gm->IsTimer);
        // Stands in for the window's continue and brings him back to Idle, from which the second
        // round starts.
        player->Replay();
        EXPECT_EQ(player->state, State::Idle);
    }
}

// ---- salary

TEST_F(PlayerTest, PayoutsAddUpAndTheCoinWindowClosesASecondAfterTheFirst) {
    // The running total belongs to the profile, so only the increase is checked, while GetSalary
    // starts from zero.
    const int64_t total = Profile().TotalSalary;
    player->AddSalary(300);
    loop.RunSeconds(0.5f);
    player->AddSalary(200);
    EXPECT_EQ(player->GetSalary(), 500);
    EXPECT_EQ(Profile().TotalSalary, total + 500);
    EXPECT_EQ(ui.Count(eUIWindowType::UICoin), 2);
    // 1.05 s after the first payout and 0.55 s after the second. Every payout shows the window and
    // closes it a second later, so one close has come by now and the other follows at 1.5 s.
    loop.RunSeconds(0.55f);
    EXPECT_EQ(ui.closed, std::vector<eUIWindowType>{eUIWindowType::UICoin});
    loop.RunSeconds(0.5f);
    EXPECT_EQ(ui.closed.size(), 2u);
}

// ---- camera-facing objects and screen fit

class ScreenFitTest : public stagetest::StageWorld {};

TEST_F(ScreenFitTest, OnlyTheUiCameraShrinksAndOnlyOnNarrowerScreens) {
    struct Case {
        int w, h;
        bool ui;
        float size;
    };
    // 1024x768 is 4:3, and 4/3 divided by 16/9 is 0.75. The wider 2560x1080 keeps its size, as
    // does the camera that is not for the UI.
    const Case cases[] = {{1024, 768, true, 0.75f},
                          {1280, 720, true, 1.0f},
                          {2560, 1080, true, 1.0f},
                          {1024, 768, false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        engine::Screen::SetSize(c.w, c.h);
        Entity* go = Entity::Create("Camera");
        go->AddComponent<engine::PointerRouter>()->orthographicSize = 1.0f;
        auto* fit = go->AddComponent<FullScreenUtil>();
        fit->IsUICam = c.ui;
        // Deliberately not the default, so the check below shows that the component sets the
        // aspect itself.
        fit->SetAspect(1.0f);
        loop.Frame(kFrame);
        EXPECT_NEAR(fit->OrthographicSize(), c.size, 1e-5f);
        EXPECT_FLOAT_EQ(fit->Aspect(), FullScreenUtil::kDefaultAspect);
        engine::Destroy(go);
        loop.Frame(kFrame);
    }
    // The screen size is global and would carry over into later tests.
    engine::Screen::Reset();
}

TEST_F(ScreenFitTest, BillboardFacesTheMainCamera) {
    Entity* cam = Entity::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    Entity* sign = Entity::Create("Sign");
    sign->transform()->SetPosition({10, 0, 0});
    sign->AddComponent<CameraLookAt>();
    loop.Frame(kFrame);
    const Vec3 forward = sign->transform()->forward();
    // The forward axis points from the sign to the camera: (-10, 0, -10) normalized, about (-0.71,
    // 0, -0.71).
    EXPECT_TRUE(Near(forward, (Vec3{0, 0, -10} - Vec3{10, 0, 0}).normalized()));
}

}  // namespace
}  // namespace game::playertest
