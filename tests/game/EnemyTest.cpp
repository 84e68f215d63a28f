/*
 * Plays the boss through a fully built stage, frame by frame, and checks how he chases, gets
 * angry, throws, trips, catches the player and goes home. StartStage writes the stage's data,
 * builds it and fills the pointers the tests work with, so it must come before anything else.
 * Standing up starts a chase with a ten-second build-up: the anger effect shows from seven seconds
 * and a projectile flies at ten. Sitting down, a banana or a catch cancels that build-up. Most
 * checks place the clock just before and just after such a moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/stage/Banana.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyAni.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Projectile.h"
#include "game/stage/SkillComponents.h"
#include "game/stage/SkillMonillness.h"
#include "tests/game/StageTestWorld.h"

namespace game::stagetest {
namespace {

using engine::Entity;
using engine::LogLevel;
using engine::Quat;
using engine::Vec3;
using State = EnemyFSM::State;

// Times measured here are whole multiples of this step, so no check can be finer than one frame.
constexpr float kFrame = 1.0f / 60;
// Lies on the floor plane described below: 9.25 - (-1.45) = 10.7.
const Vec3 kStart{14.7f, 9.25f, -1.45f};

// Floor point at (x, y): the office floor is the plane y - z = 10.7.
Vec3 Floor(float x, float y) {
    // For example, Floor(4, 3) is (4, 3, -7.7). A step in y therefore moves a point in z as well.
    return {x, y, y - 10.7f};
}

// The same point as a JSON transform, for layouts and prefabs.
std::string FloorJson(float x, float y) {
    const Vec3 p = Floor(x, y);
    return "{\"position\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
           std::to_string(p.z) + "]}";
}

// "@Position/Bip001/.../Bip001 Head", the head one unit above the pivot.
std::string Skeleton() {
    const char* names[] = {"Bip001",        "Bip001 Pelvis", "Bip001 Spine",
                           "Bip001 Spine1", "Bip001 Neck",   "Bip001 Head"};
    std::string inner = R"({"name": "Bip001 Head", "transform": {"position": [0, 1, 0]}})";
    // Wraps from the inside out: the head is put into the neck first, and the outermost bone comes
    // last. The names must match the path under which the boss looks for his head node.
    for (int i = 4; i >= 0; --i)
        inner = R"({"name": ")" + std::string(names[i]) + R"(", "children": [)" + inner + "]}";
    return R"({"name": "@Position", "children": [)" + inner + "]}";
}

// The stage values a test may vary. Both percentages default to 0, so the Wait and Tired rolls
// stay out of tests that time something else.
struct BossStage {
    float enemySpeed = 0.5f;
    float projectileSpeed = 3;
    int waitPercent = 0;
    int tiredPercent = 0;
};

class EnemyTest : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        // Other tests may have cleared the stage builder's hooks.
        RegisterSkillComponents();
    }

    // Must run before the stage is built. The names tie the pieces together: the row's Office is
    // the layout, its Patrol the node prefab, and its index 2 the StageID that StartStage sets.
    void WriteContent(const BossStage& s) {
        // The row must keep the same number and order of fields as the header. The time limit of
        // 90 leaves room for the longest run here, 43 s.
        WriteTable(
            "StageData",
            "Index|StringIndex|Name|DeskSlot|PlayerSpeed|ProjectileSpeed|EnemySpeed|EnemyPath|"
            "EnemyWaitPercent|"
            "EnemyTiredPercent|RoamingNPC|TimeLimit|Qualify|SalaryEmployee|SalaryDeputy|SalaryChief|IsReview|"
            "EventType\n"
            "2|S2|name|Office|3|" +
                std::to_string(s.projectileSpeed) + "|" + std::to_string(s.enemySpeed) + "|Patrol|" +
                std::to_string(s.waitPercent) + "|" + std::to_string(s.tiredPercent) +
                "|None|90|1000|100|200|300|False|None\n");
        WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player", FloorJson(4, 3)),
                               Point("A", "Employee", "Front", "NpcF00", FloorJson(11, 6)),
                               Point("B", "Employee", "Front", "NpcM00", FloorJson(17, 5))});
        // The boss chases and catches only what carries the player's tag.
        WritePrefab("Prefab/Character/Player", R"({"tag": "Player", "components": [
            {"type": "CapsuleMover", "radius": 0.4}, {"type": "PlayerFSM"}]})");
        WritePrefab("Prefab/Character/CharA", R"({"name": "Model", "children": [)" + Skeleton() + "]}");
        // Several tests rely on these clip lengths: Tumble lasts 1 s, Wait and Tired 0.5 s. The
        // huge rotation speed lets him turn practically at once, so facing can be checked after a
        // few frames.
        WritePrefab("Prefab/NPC/Enemy", R"({"name": "Boss", "tag": "ENEMY", "components": [
            {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.5, "height": 2},
            {"type": "Body", "kinematic": true, "useGravity": false},
            {"type": "PathFollower", "rotationSpeed": 100000},
            {"type": "Animation", "autoPlay": false, "clips": [
                {"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 1, "loop": true},
                {"name": "Walk", "length": 1, "loop": true}, {"name": "Knockdown", "length": 1},
                {"name": "Tired", "length": 0.5}, {"name": "Rage", "length": 1}, {"name": "Skill1", "length": 0.5},
                {"name": "Awake", "length": 0.5}, {"name": "Tumble", "length": 1}, {"name": "Wait", "length": 0.5}]},
            {"type": "EnemyFSM"}, {"type": "EnemyAni"},
            {"type": "Projectile", "objProjectile": "Prefab/Skill/Stapler"}],
            "children": [)" + Skeleton() + "]}");
        // The tag is what Projectiles() counts by; without it every check on the number of throws
        // would read 0.
        WritePrefab("Prefab/Skill/Stapler", R"({"tag": "PROJECTILE", "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
            {"type": "Body", "useGravity": false}]})");
        WritePrefab("Prefab/Effect/EnemyAngry", R"({"name": "Angry"})");
        WritePrefab("Prefab/Skill/MonillnessEnemy", R"({"name": "Ill"})");
        // Floor nodes every unit over the office.
        std::string nodes;
        // 21 by 13 nodes, 273 in all, which cover the desks and the start point.
        for (int x = 0; x <= 20; ++x)
            for (int y = 0; y <= 12; ++y)
                nodes += std::string(nodes.empty() ? "" : ",") + R"({"name": "N", "transform": )" +
                         FloorJson(static_cast<float>(x), static_cast<float>(y)) + "}";
        WritePrefab("Prefab/Stage/Patrol", R"({"children": [)" + nodes + "]}");
    }

    // The boss's stage built and its first frame played, the clock running and the player seated.
    void StartStage(const BossStage& s = {}) {
        // The content, the pathfinder and the tagged start point must all exist before Build, and
        // one frame must pass before the boss is read, since he takes his stage values in it.
        WriteContent(s);
        Entity* host = Entity::Create("Pathfinder");
        // Neighbouring nodes are 1 apart along x, 1.41 along y because z changes too, and 1.73 on
        // the diagonal. The limit of 1.8 lies above all three and below 2, the distance to the
        // next node but one along x.
        host->AddComponent<engine::Pathfinder>()->waypointGraph().maxDistance = 1.8f;
        Entity* home = Entity::Create("StartPoint");
        home->tag = "START";
        home->transform()->SetPosition(kStart);
        // A small home volume, so "home" means at the start point and not just near it.
        auto* volume = home->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vec3(0.2f, 0.2f, 0.2f);
        Profile().StageID = 2;
        Profile().IsIntro = true;
        // Starts from S so that a lost grade shows as A.
        Profile().Review = eReview::S;
        gm = Build();
        loop.Frame(kFrame);
        Entity* enemy = Entity::Find("Enemy");
        ASSERT_NE(enemy, nullptr);
        boss = enemy->GetComponent<EnemyFSM>();
        agent = enemy->GetComponent<engine::PathFollower>();
        player = Entity::Find("Player")->GetComponent<PlayerFSM>();
        ASSERT_TRUE(boss && agent && player);
        // With the clock stopped the boss stays where he is, so a chase needs this flag.
        gm->IsTimer = true;
    }

    // Steps `seconds` of frames; `each` sees every frame.
    void Run(float seconds, const std::function<void()>& each = {}) {
        // Rounding keeps float error from dropping a frame: 0.1 s is 6 frames and 0.5 s is 30.
        for (int n = static_cast<int>(std::lround(seconds / kFrame)); n > 0; --n) {
            loop.Frame(kFrame);
            if (each) each();
        }
    }
    // Seconds until the boss is in `s`, or -1 within `limit`.
    float TimeUntil(State s, float limit) {
        for (int n = 1; n <= static_cast<int>(limit / kFrame); ++n) {
            loop.Frame(kFrame);
            if (boss->state == s) return static_cast<float>(n) * kFrame;
        }
        return -1;
    }
    // Counts the boss's entries into `s` over `seconds`, recording the agent's speed at each.
    std::vector<float> Entries(State s, float seconds) {
        std::vector<float> speeds;
        State last = boss->state;
        Run(seconds, [&] {
            if (boss->state == s && last != s) speeds.push_back(agent->maxSpeed);
            last = boss->state;
        });
        return speeds;
    }
    void SitDown() {
        // Set by hand so that the player can sit without being walked back to a desk.
        player->IsCanSit = true;
        player->Sitdown();
        ASSERT_EQ(player->state, PlayerFSM::State::Sitdown);
    }
    static int Projectiles() { return static_cast<int>(Entity::FindAllTagged("PROJECTILE").size()); }
    // A coworker knocked out the way a strike leaves him, with a stun that outlasts the test.
    void Stun(NpcFSM* npc) {
        npc->desk->isSit = false;
        gm->emptySlotList.emplace_back(npc->desk->transform());
        gm->stunNpcList.emplace_back(npc->entity());
        npc->ChangeState(NpcFSM::State::Stun, "Stun");
        npc->stunRoutine = npc->StartRoutine(npc->WaitForStateTime(1000, NpcFSM::State::Stun));
    }
    // The coworker seated at the desk placed on the layout point `point` (desks are not its children).
    static NpcFSM* CoworkerAt(const std::string& point) {
        Entity* at = Entity::Find(point);
        if (!at) return nullptr;
        for (Entity* go : Entity::FindAllTagged("NPC")) {
            NpcFSM* npc = go->GetComponent<NpcFSM>();
            if (npc && npc->desk &&
                Vec3::Distance(npc->desk->transform()->position(), at->transform()->position()) < 0.01f)
                return npc;
        }
        return nullptr;
    }
    // Makes only the tagged trigger volume. A test that needs the trap's behaviour adds the
    // component to the entity returned.
    Entity* PlaceTrap(const std::string& tag, const Vec3& at) {
        Entity* trap = Entity::Create("Trap");
        trap->tag = tag;
        trap->transform()->SetPosition(at);
        trap->AddComponent<engine::BoxCollider>()->isTrigger = true;
        return trap;
    }

    // Null until StartStage has run. They point into the current stage, so they must not be used
    // after TearDown until the next StartStage has set them again.
    GameManager* gm = nullptr;
    EnemyFSM* boss = nullptr;
    engine::PathFollower* agent = nullptr;
    PlayerFSM* player = nullptr;
};

TEST_F(EnemyTest, FirstFrameTakesTheStageRecordAndFindsHisCompanions) {
    // Each value differs from the defaults and from the others, so two swapped columns would be
    // noticed.
    StartStage({.enemySpeed = 1.5f, .projectileSpeed = 4, .waitPercent = 35, .tiredPercent = 45});
    EXPECT_EQ(boss->enemySpeed, 1.5f);
    EXPECT_EQ(agent->maxSpeed, 1.5f);
    EXPECT_EQ(boss->projectileSpeed, 4.0f);
    EXPECT_EQ(boss->chkEnemyWaitPercent, 35);
    EXPECT_EQ(boss->chkEnemyTiredPercent, 45);
    EXPECT_EQ(boss->state, State::Idle);
    EXPECT_EQ(boss->player.Get(), player);
    EXPECT_TRUE(boss->startTr && boss->enemyAni && boss->projectile);
}

TEST_F(EnemyTest, SeatedPlayerIsNeverChasedBossWakesEachStunnedCoworkerAndGoesHome) {
    StartStage({.enemySpeed = 3});
    std::vector<NpcFSM*> npcs;
    for (const char* desk : {"A", "B"}) {
        npcs.push_back(CoworkerAt(desk));
        ASSERT_NE(npcs.back(), nullptr) << desk;
    }
    // As in play: he is after the standing player when the strikes land, then the player sits.
    player->StandUp();
    // Gives him time to take up the chase, so that sitting down later interrupts a run and does
    // not find him idle.
    Run(0.5f);
    ASSERT_EQ(boss->state, State::Run);
    for (NpcFSM* npc : npcs) Stun(npc);
    SitDown();

    std::vector<bool> awoken(npcs.size(), false);
    bool angry = false;
    // Awake and anger may come and go within the 20 s, so they are gathered on every frame; a look
    // at the end could miss them.
    Run(20, [&] {
        for (size_t i = 0; i < npcs.size(); ++i)
            awoken[i] = awoken[i] || npcs[i]->state == NpcFSM::State::Awake;
        angry = angry || boss->isAngry || Entity::Find("EnemyAngry");
    });
    EXPECT_EQ(awoken, (std::vector<bool>{true, true}));  // woken by him, not by their own timer
    EXPECT_TRUE(gm->stunNpcList.empty());
    EXPECT_FALSE(angry);
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_EQ(boss->state, State::Idle);
    EXPECT_LT(Vec3::Distance(boss->transform()->position(), kStart), 1.0f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees.
    EXPECT_GT(std::abs(Quat::Dot(boss->transform()->rotation(), Quat::Yaw(180))), 0.9999f);
    EXPECT_EQ(player->state, PlayerFSM::State::Sitdown);
    EXPECT_EQ(Profile().Review, eReview::S);

    // Exact equality is meant: with no target left he must not creep at all.
    const Vec3 at = boss->transform()->position();
    Run(2);
    EXPECT_EQ(boss->transform()->position(), at);  // stands still at home
    EXPECT_EQ(agent->target.Get(), nullptr);
}

TEST_F(EnemyTest, PlayerSitsBeforeHeHasLeftHomeHeStillSettlesFacingYaw180) {
    StartStage();
    player->StandUp();
    // At speed 0.5 he gets at most 0.15 units away in this time.
    Run(0.3f);
    ASSERT_EQ(boss->state, State::Run);
    // Makes sure that he has turned at least 16 degrees away; otherwise the final check on his
    // facing would pass without his having turned back.
    ASSERT_LT(std::abs(Quat::Dot(boss->transform()->rotation(), Quat::Yaw(180))), 0.99f);  // turned to him
    SitDown();
    Run(3);
    EXPECT_EQ(boss->state, State::Idle);
    EXPECT_GT(std::abs(Quat::Dot(boss->transform()->rotation(), Quat::Yaw(180))), 0.9999f);
    EXPECT_LT(Vec3::Distance(boss->transform()->position(), kStart), 1.0f);
}

TEST_F(EnemyTest, StandingStartsTheChaseAngerShowsAtSevenAndHeThrowsAtTen) {
    StartStage();
    player->StandUp();
    const Vec3 from = boss->transform()->position();
    // The build-up is on from the start of the chase, but its effect appears only at 7 s. The runs
    // end at 6.9 s, 7.1 s and 9.9 s, to bracket first the effect and then the throw.
    Run(6.9f);
    EXPECT_EQ(boss->state, State::Run);
    EXPECT_TRUE(boss->isAngry);
    EXPECT_LT(Vec3::Distance(boss->transform()->position(), player->transform()->position()),
              Vec3::Distance(from, player->transform()->position()));
    EXPECT_EQ(Entity::Find("EnemyAngry"), nullptr);
    Run(0.2f);
    Entity* effect = Entity::Find("EnemyAngry");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->parent(), boss->transform()->Find("@Position"));
    Run(2.8f);
    EXPECT_NE(boss->state, State::Skill);
    EXPECT_EQ(Projectiles(), 0);
    // Ten seconds after the chase began, within a frame.
    EXPECT_NEAR(TimeUntil(State::Skill, 0.5f), 0.1f, 1.5f * kFrame);
    EXPECT_EQ(boss->state, State::Skill);
    EXPECT_EQ(Projectiles(), 1);
    // The throw uses up the build-up, and flag and routine are both cleared in the same frame.
    EXPECT_FALSE(boss->isAngry);
    EXPECT_FALSE(boss->angryRoutine);
    Run(0.1f);
    EXPECT_EQ(Entity::Find("EnemyAngry"), nullptr);
    // The throw clip ends and the chase goes on.
    EXPECT_GT(TimeUntil(State::Run, 1), 0.0f);
}

TEST_F(EnemyTest, SittingAtNineSecondsCancelsTheThrowStandingAgainGivesAFreshTen) {
    StartStage();
    player->StandUp();
    // One second before the throw, with the effect already showing.
    Run(9);
    ASSERT_NE(Entity::Find("EnemyAngry"), nullptr);
    SitDown();
    // Checked before any further frame, so sitting down itself must cancel the build-up.
    EXPECT_FALSE(boss->isAngry);
    EXPECT_FALSE(boss->angryRoutine);
    // Runs past the moment at which the cancelled throw would have come.
    Run(3);
    EXPECT_EQ(Entity::Find("EnemyAngry"), nullptr);
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_NE(boss->state, State::Skill);

    player->StandUp();
    const float thrown = TimeUntil(State::Skill, 12);
    // A build-up that had only been paused would throw after about 1 s; 10 s shows that it began
    // anew.
    EXPECT_NEAR(thrown, 10.0f, 0.1f);
    EXPECT_EQ(Projectiles(), 1);
}

TEST_F(EnemyTest, FromTheThirdThrowOfOneChaseHeSpeedsUpSittingRestoresTheBaseSpeed) {
    // Even at 0.144 he covers no more than 6.2 units in 43 s, while the player is some 10 away, so
    // no catch can cut the chase short.
    StartStage({.enemySpeed = 0.1f, .projectileSpeed = 0});
    player->IsSkillShield = true;
    player->StandUp();
    // 43 s holds four build-ups of ten seconds but not a fifth.
    const std::vector<float> speeds = Entries(State::Skill, 43);
    ASSERT_EQ(speeds.size(), 4u);
    EXPECT_FLOAT_EQ(speeds[0], 0.1f);
    EXPECT_FLOAT_EQ(speeds[1], 0.1f);
    // The third throw multiplies the speed by 1.2 and the fourth does so again: 0.1, 0.12, 0.144.
    // The counter stands at 2 after four throws.
    EXPECT_FLOAT_EQ(speeds[2], 0.12f);
    EXPECT_FLOAT_EQ(speeds[3], 0.144f);
    EXPECT_EQ(boss->angryCnt, 2);

    SitDown();
    // Both are restored by sitting down itself, with no frame in between.
    EXPECT_FLOAT_EQ(agent->maxSpeed, 0.1f);
    EXPECT_EQ(boss->angryCnt, 0);
    // A new chase counts from the start again.
    player->StandUp();
    EXPECT_EQ(Entries(State::Skill, 11), std::vector<float>{0.1f});
}

TEST_F(EnemyTest, WaitAndTiredRollsOncePerCoolTimeInTheirZoneOnly) {
    // Percentages of 0 and 100 take chance out of the rolls. Distance 4.5 lies in the Wait zone, 2
    // in the Tired zone and 8 in neither.
    struct Case {
        int waitPercent, tiredPercent;
        float distance;
        State rolled;
        size_t expected;
    } cases[] = {
        {0, 0, 4.5f, State::Wait, 0},    {100, 0, 4.5f, State::Wait, 3}, {100, 100, 8, State::Wait, 0},
        {100, 100, 8, State::Tired, 0},  {0, 100, 2, State::Tired, 3},   {100, 0, 2, State::Wait, 0},
        {0, 100, 4.5f, State::Tired, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wait " + std::to_string(c.waitPercent) + " tired " + std::to_string(c.tiredPercent) +
                     " at " + std::to_string(c.distance));
        // Speed 0 keeps the distance constant for the whole run.
        StartStage({.enemySpeed = 0, .waitPercent = c.waitPercent, .tiredPercent = c.tiredPercent});
        // Puts the throw far beyond the 11 s, so that it cannot interrupt the rolls.
        boss->angryTime = 1000;
        player->StandUp();
        player->transform()->SetPosition(boss->transform()->position() + Vec3(c.distance, 0, 0));
        // Rolls at 3 s, then 3 s after each clip (0.5 s) ends: three in 11 s.
        EXPECT_EQ(Entries(c.rolled, 11).size(), c.expected);
        // Each case needs a fresh world. The last pass ends with SetUp as well, which leaves the
        // framework's own TearDown something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(EnemyTest, BananaDuringTheBuildUpCancelsTheThrowHeTumblesThenGetsAFreshTen) {
    StartStage();
    player->StandUp();
    // The effect has been showing for a second and the throw is two seconds off.
    Run(8);
    ASSERT_NE(Entity::Find("EnemyAngry"), nullptr);
    Entity* banana = PlaceTrap("SKILL.BANANA", boss->transform()->position());
    banana->AddComponent<Banana>();
    Run(0.1f);
    EXPECT_EQ(boss->state, State::Tumble);
    EXPECT_FALSE(boss->isAngry);
    EXPECT_FALSE(boss->angryRoutine);
    EXPECT_EQ(Entity::Find("EnemyAngry"), nullptr);
    const Vec3 at = boss->transform()->position();
    // 0.9 s after the peel was laid, so the one-second Tumble clip is still playing.
    Run(0.8f);
    EXPECT_EQ(boss->transform()->position(), at);  // lies still while the clip plays
    const float up = TimeUntil(State::Run, 0.5f);
    EXPECT_GT(up, 0.0f);
    // Back on the peel in its last seconds: it is spent and trips nobody.
    ASSERT_FALSE(banana->destroyed());
    const Vec3 peel = banana->transform()->position();
    // He is moved off the peel and back, so that he enters its volume anew.
    boss->transform()->SetPosition(peel + Vec3(3, 0, 0));
    Run(0.1f);
    boss->transform()->SetPosition(peel);
    bool tumbled = false;
    Run(0.3f, [&] { tumbled = tumbled || boss->state == State::Tumble; });
    EXPECT_FALSE(tumbled);
    // With the 0.1 s and 0.3 s above this makes 9.9 s since he got up. No throw by then, and one
    // within the next second, shows that the ten seconds count from getting up and not from the
    // start of the chase.
    Run(9.5f);
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_GT(TimeUntil(State::Skill, 1), 0.0f);
}

TEST_F(EnemyTest, IllnessTrapOnlyShowsItsEffectForTheSkillDurationDadJokeDoesNothing) {
    StartStage();
    player->StandUp();
    Run(1);
    ASSERT_EQ(boss->state, State::Run);
    // Opened before the traps are placed, so it catches their messages. The lists are compared
    // whole, so one extra info line fails the test.
    engine::LogCapture log;
    Entity* trap = PlaceTrap("SKILL.MONILLNESS", boss->transform()->position());
    EquipSkill skill;
    skill.Duration = 3;
    skill.Value = 7;
    trap->AddComponent<SkillMonillness>()->Init(skill);
    PlaceTrap("SKILL.DADJOKE", boss->transform()->position());

    Run(0.5f);
    Entity* effect = Entity::Find("MonillnessEnemy");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->parent(), boss->transform()->Find(EnemyFSM::HeadNode));
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Duration : 3", "Value : 7"}));
    bool untouched = true;
    // Checked on every frame, as a short stop or slowdown would not show at the end. 0.5 is the
    // default speed of BossStage.
    Run(2.7f, [&] {
        untouched = untouched && boss->state == State::Run && agent->canMove && agent->maxSpeed == 0.5f;
    });
    EXPECT_TRUE(untouched);
    // 3.2 s after the trap was placed the effect is still there; by 3.5 s it is gone.
    EXPECT_NE(Entity::Find("MonillnessEnemy"), nullptr);
    Run(0.3f);
    EXPECT_EQ(Entity::Find("MonillnessEnemy"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"Duration : 3", "Value : 7", "Destroy : MonillnessEnemy"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(EnemyTest, TimeOutSendsHimToIdleForGoodStoppedClockWithTimeLeftFreezesHim) {
    StartStage();
    player->StandUp();
    Run(2);
    ASSERT_EQ(boss->state, State::Run);
    // A stopped clock alone holds his position but leaves his state at Run; only a time limit of 0
    // sends him to Idle.
    gm->IsTimer = false;  // paused with time left
    const Vec3 at = boss->transform()->position();
    Run(1);
    EXPECT_EQ(boss->state, State::Run);
    EXPECT_EQ(boss->transform()->position(), at);

    gm->TimeLimit = 0;
    Run(kFrame);
    EXPECT_EQ(boss->state, State::Idle);
    bool idle = true;
    // Longer than a full build-up of ten seconds, so a throw left over from the chase would fall
    // into this run.
    Run(12, [&] { idle = idle && boss->state == State::Idle; });
    EXPECT_TRUE(idle);
    EXPECT_EQ(boss->transform()->position(), at);
    EXPECT_EQ(Projectiles(), 0);  // the anger routine still ran out, but the clock was stopped
}

TEST_F(EnemyTest, CatchingTheStandingPlayerKillsHimAndRagesTheSeatedOneIsSafe) {
    StartStage();
    // Seated: the boss standing on him changes nothing.
    boss->transform()->SetPosition(player->transform()->position());
    Run(0.5f);
    EXPECT_EQ(player->state, PlayerFSM::State::Sitdown);
    EXPECT_EQ(boss->state, State::Idle);

    // Puts him back to his beginning, so that the chase below does not start on top of the player.
    boss->Replay();
    player->StandUp();
    Run(8);
    ASSERT_NE(Entity::Find("EnemyAngry"), nullptr);
    // The capsules have radii 0.5 and 0.4, so at a distance of 0.5 they overlap and the catch
    // follows within a few frames.
    boss->transform()->SetPosition(player->transform()->position() + Vec3(0.5f, 0, 0));
    Run(0.1f);
    EXPECT_EQ(player->state, PlayerFSM::State::Die);
    EXPECT_EQ(Profile().Review, eReview::A);
    EXPECT_EQ(boss->state, State::Rage);
    EXPECT_FALSE(boss->angryRoutine);
    EXPECT_EQ(Entity::Find("EnemyAngry"), nullptr);
    // He faced the player, upright.
    const Vec3 toPlayer = player->transform()->position() - boss->transform()->position();
    // The height difference is dropped before comparing, because he turns about the vertical only.
    EXPECT_GT(Vec3::Dot(boss->transform()->forward(), Vec3(toPlayer.x, 0, toPlayer.z).normalized()), 0.99f);
    EXPECT_NEAR(boss->transform()->forward().y, 0.0f, 1e-4f);
    // Long enough to cover the restart, and it also shows that the cancelled throw does not come
    // late.
    Run(3);
    EXPECT_EQ(Projectiles(), 0);

    // The restart 2 s after the lost grade brings him home, calm and idle.
    EXPECT_LT(Vec3::Distance(boss->transform()->position(), kStart), 1.0f);
    EXPECT_EQ(boss->angryCnt, 0);
}

}  // namespace
}  // namespace game::stagetest
