/*
 * Checks thrown objects, traps and walk-through obstacles of a stage by building small scenes in
 * code and stepping the frame loop at a fixed rate. The fixtures supply the shared parts: timed
 * runs, node chains and an enemy with a trigger capsule. The throw tests hang head nodes under two
 * figures and follow a projectile from one head towards the other and on to a wall. The trap and
 * obstacle tests run one script over a table of cases, so each case must clear its entities before
 * the next reuses the same coordinates. The last test goes through the stage builder instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/stage/Banana.h"
#include "game/stage/Box.h"
#include "game/stage/OfficeFSM.h"
#include "game/stage/Projectile.h"
#include "game/stage/Roamer.h"
#include "game/stage/SkillComponents.h"
#include "game/stage/SkillMonillness.h"
#include "tests/game/StageTestWorld.h"

namespace game::stagetest {
namespace {

using engine::Entity;
using engine::LogLevel;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;
// Nodes splits this at the slashes only, so the names keep their spaces and the path yields seven
// nested nodes.
constexpr const char* kHeadPath =
    "@Position/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";

class SkillObjectTest : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        // Other tests may have cleared the stage builder's hooks.
        RegisterSkillComponents();
    }

    // Time is turned into whole frames by rounding, since truncating could drop a frame when the
    // division lands just under a whole number: 0.05 s gives 3 frames, 0.2 s gives 12. The
    // callback, if there is one, runs after each frame and so sees that frame's result.
    void Run(float seconds, const std::function<void()>& each = {}) {
        for (int n = static_cast<int>(std::lround(seconds / kFrame)); n > 0; --n) {
            loop.Frame(kFrame);
            if (each) each();
        }
    }

    // A chain of empty nodes along `path` under `root`; the last one is returned.
    static engine::Transform* Nodes(Entity* root, const std::string& path, const Vec3& lastLocal) {
        // Each pass takes the name between two slashes and makes a node under the previous one, so
        // "A/B" gives root, A, B. An empty path still makes one node, with an empty name.
        engine::Transform* at = root->transform();
        size_t from = 0;
        while (from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            at = Entity::Create(name, at)->transform();
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        // Only the last node is offset; those between stay as created.
        at->SetLocalPosition(lastLocal);
        return at;
    }
    // The boss's stand-in: tagged "ENEMY", a trigger capsule on a kinematic body, as his template has it.
    static Entity* Enemy(const Vec3& at) {
        Entity* go = Entity::Create("Enemy");
        go->tag = "ENEMY";
        go->transform()->SetPosition(at);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        // A trigger reports overlaps without pushing, so the enemy can stand inside a trap or an
        // obstacle.
        capsule->isTrigger = true;
        capsule->radius = 0.5f;
        auto* body = go->AddComponent<engine::Body>();
        // Kinematic and without gravity, he stays where SetPosition puts him instead of falling or
        // being shoved during a run.
        body->kinematic = true;
        body->useGravity = false;
        return go;
    }
    static int Projectiles() { return static_cast<int>(Entity::FindAllTagged("PROJECTILE").size()); }
};

// ---- the thrower

class ThrowTest : public SkillObjectTest {
protected:
    void SetUp() override {
        SkillObjectTest::SetUp();
        // The tag is what the tests count projectiles by. Gravity is off so that the flight is a
        // straight line, which the course check relies on.
        WritePrefab("Prefab/Skill/Stapler", R"({"tag": "PROJECTILE", "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
            {"type": "Body", "useGravity": false}]})");
        // The boss gets no collider here, so a throw that starts at his head has nothing of his to
        // run into.
        boss = Entity::Create("Enemy");
        boss->transform()->SetPosition({14, 5, 0});
        bossHead = Nodes(boss, kHeadPath, {0, 1.5f, 0});
        thrower = boss->AddComponent<Projectile>();
        thrower->objProjectile = "Prefab/Skill/Stapler";
        player = Entity::Create("Player");
        player->transform()->SetPosition({6, 5, 0});
        // The player's skeleton sits one level deeper than the boss's, under PlayerModel, so the
        // two heads are found by different paths.
        playerHead = Nodes(player, std::string("PlayerModel/") + kHeadPath, {0, 1, 0});
        // The office's left wall, as the game scene has it.
        Entity* wall = Entity::Create("Wall_Left");
        wall->transform()->SetPosition({-0.5f, 6, -5});
        // One unit wide around x = -0.5, the wall has its near face at x = 0, beyond the player at
        // x = 6 as seen from the boss at x = 14.
        wall->AddComponent<engine::BoxCollider>()->size = Vec3(1, 16, 60);
        wall->AddComponent<OfficeFSM>();
    }

    Entity* boss = nullptr;
    Entity* player = nullptr;
    engine::Transform* bossHead = nullptr;
    engine::Transform* playerHead = nullptr;
    Projectile* thrower = nullptr;
};

TEST_F(ThrowTest, FliesAtWhereTheHeadWasAtTwiceTheSpeedAndEndsAtTheOfficeWall) {
    const Vec3 from = bossHead->position();
    const Vec3 aim = playerHead->position();
    Entity* thrown = thrower->FireProjectile(player->transform(), boss->transform(), 3);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrower->strTr.Get(), bossHead);
    EXPECT_EQ(thrower->endTr.Get(), playerHead);
    EXPECT_EQ(thrown->transform()->parent(), nullptr);
    EXPECT_EQ(thrown->transform()->position(), from);
    // Read before any frame has run: the velocity must already be set when FireProjectile returns.
    // A speed of 3 was asked for and 6 is expected.
    const Vec3 v = thrown->GetComponent<engine::Body>()->velocity;
    EXPECT_NEAR(v.magnitude(), 6.0f, 1e-4f);
    // The dot product of two unit vectors is the cosine of the angle between them; 0.9999 allows
    // about 0.8 degrees.
    EXPECT_GT(Vec3::Dot(v.normalized(), (aim - from).normalized()), 0.9999f);

    // The player steps out of the line: the throw keeps its course and misses him.
    player->transform()->SetPosition({6, 8, 3});
    Run(1);
    // Stops the test here if the projectile is already gone, because the next line reads through
    // the plain pointer.
    ASSERT_TRUE(Entity::FindTagged("PROJECTILE"));
    const Vec3 at = thrown->transform()->position();
    const Vec3 line = (aim - from).normalized();
    // Taking away the part of the travel that lies along the line leaves the sideways drift, which
    // would grow if the throw followed the player.
    const Vec3 off = (at - from) - line * Vec3::Dot(at - from, line);
    EXPECT_LT(off.magnitude(), 1e-3f);
    // One second at speed 6 covers about 6 units; 5 leaves some margin.
    EXPECT_GT(Vec3::Distance(at, from), 5.0f);

    // Past the aim point it flies on to the wall, which removes it.
    Run(2);
    // The heads are about 8 units apart, so the aim point is passed after some 1.3 s. The wall, 14
    // units away in x, is reached after about 2.3 s, within the 3 s run so far.
    EXPECT_EQ(Projectiles(), 0);
}

TEST_F(ThrowTest, MissingPiecesAreReportedAndNothingBreaks) {
    {
        // Each block has its own capture, so its count starts from zero.
        engine::LogCapture log;
        thrower->objProjectile.clear();
        EXPECT_EQ(thrower->FireProjectile(player->transform(), boss->transform(), 3), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    {
        engine::LogCapture log;
        WritePrefab("Prefab/Skill/Stone", R"({"tag": "PROJECTILE"})");
        thrower->objProjectile = "Prefab/Skill/Stone";
        // Without a Body the object is still created and returned; only the error tells that it
        // was not thrown.
        EXPECT_NE(thrower->FireProjectile(player->transform(), boss->transform(), 3), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);  // no body to throw
    }
    {
        // A player without a model: aimed at his object, with a warning.
        engine::LogCapture log;
        thrower->objProjectile = "Prefab/Skill/Stapler";
        Entity* bare = Entity::Create("Bare");
        bare->transform()->SetPosition({4, 6, 1});
        Entity* thrown = thrower->FireProjectile(bare->transform(), boss->transform(), 1);
        ASSERT_NE(thrown, nullptr);
        // With no head node to find, the target's own transform becomes the end point.
        EXPECT_EQ(thrower->endTr.Get(), bare->transform());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        const Vec3 v = thrown->GetComponent<engine::Body>()->velocity;
        EXPECT_GT(Vec3::Dot(v.normalized(), (Vec3(4, 6, 1) - bossHead->position()).normalized()), 0.9999f);
    }
    EXPECT_EQ(thrower->FireProjectile(nullptr, boss->transform(), 3), nullptr);
}

// ---- traps

TEST_F(SkillObjectTest, TrapsGoOffOnceForTheBossOnlyAndRemoveThemselves) {
    struct Case {
        std::string tag;
        float lifetime;
        std::function<void(Entity*)> attach;
    } cases[] = {
        {"SKILL.MONILLNESS", 1.0f, [](Entity* g) { g->AddComponent<SkillMonillness>(); }},
        {"SKILL.BANANA", 2.0f, [](Entity* g) { g->AddComponent<Banana>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Entity* trap = Entity::Create("Trap");
        trap->tag = c.tag;
        trap->transform()->SetPosition({5, 5, 0});
        auto* volume = trap->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        c.attach(trap);
        Entity* model = Entity::Create("Model", trap->transform());
        auto* ani = model->AddComponent<engine::Animation>();
        // Nothing may start a clip by itself, so "Active" can only be playing because the trap
        // went off.
        ani->autoPlay = false;
        ani->AddClip({"Idle", 1, engine::WrapMode::Loop});
        ani->AddClip({"Active", 0.8f, engine::WrapMode::Once});
        loop.Frame(kFrame);

        // Someone else walking over it changes nothing.
        Entity* walker = Enemy({5, 5, 0});
        // The same capsule and body as the boss, so the tag alone makes the difference.
        walker->tag = "Player";
        Run(0.2f);
        EXPECT_TRUE(volume->enabled());
        EXPECT_NE(ani->currentClip(), "Active");
        engine::Destroy(walker);
        loop.Frame(kFrame);

        Entity* boss = Enemy({5, 5, 0});
        Run(0.05f);  // at least one physics step
        EXPECT_FALSE(volume->enabled());
        EXPECT_TRUE(ani->IsPlaying("Active"));
        // A Ref turns false once its entity is destroyed, which the plain pointer could not show.
        engine::Ref<Entity> alive = trap;
        // For a lifetime of 1 s this is 0.85 s after the 0.05 s above, so the trap is checked at
        // 0.9 s, still there, and again at 1.1 s, gone. The margins cover the frame or so before
        // the trigger is noticed.
        Run(c.lifetime - 0.15f);
        EXPECT_TRUE(alive);
        Run(0.2f);
        EXPECT_FALSE(alive);
        engine::Destroy(boss);
        loop.Frame(kFrame);
    }
}

TEST_F(SkillObjectTest, IllnessTrapHandsOverTheSkillItWasGiven) {
    Entity* trap = Entity::Create("Trap");
    auto* ill = trap->AddComponent<SkillMonillness>();
    // The numbers all differ, so a value landing in the wrong field would show.
    EquipSkill skill;
    skill.Index = 4;
    skill.Duration = 8;
    skill.Value = 30;
    skill.isUp = true;
    ill->Init(skill);
    EXPECT_EQ(ill->GetSkillData().Index, 4);
    EXPECT_EQ(ill->GetSkillData().Duration, 8);
    EXPECT_EQ(ill->GetSkillData().Value, 30);
    EXPECT_TRUE(ill->GetSkillData().isUp);
}

// ---- obstacles the boss walks through

TEST_F(SkillObjectTest, ObstaclesLetTheBossThroughUntilHeHasLeftAndBlockThePlayer) {
    // Handing back the collider as its base type lets the loop watch isTrigger whatever the shape.
    struct Case {
        std::string kind;
        std::function<engine::Collider*(Entity*)> attach;
    } cases[] = {
        {"Box",
         [](Entity* g) {
             auto* c = g->AddComponent<engine::BoxCollider>();
             g->AddComponent<Box>();
             return static_cast<engine::Collider*>(c);
         }},
        {"Roamer",
         [](Entity* g) {
             auto* c = g->AddComponent<engine::CapsuleCollider>();
             c->radius = 0.5f;
             g->AddComponent<Roamer>();
             return static_cast<engine::Collider*>(c);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Entity* obstacle = Entity::Create(c.kind);
        obstacle->transform()->SetPosition({10, 5, 0});
        engine::Collider* solid = c.attach(obstacle);
        loop.Frame(kFrame);

        // The player walks into it and is stopped.
        Entity* player = Entity::Create("Player");
        player->tag = "Player";
        player->transform()->SetPosition({7, 5, 0});
        auto* cc = player->AddComponent<engine::CapsuleMover>();
        cc->radius = 0.4f;
        // Sixty steps of 0.05 would carry him from x = 7 to 10, the obstacle's centre. Against the
        // capsule of radius 0.5 his own 0.4 stops him near 9.1, hence the limit of 9.2.
        for (int i = 0; i < 60; ++i) {
            cc->Move({0.05f, 0, 0});
            loop.Frame(kFrame);
        }
        EXPECT_LT(player->transform()->position().x, 9.2f);
        EXPECT_FALSE(solid->isTrigger);
        // Moved clear before the obstacle opens, and back at the start for the second walk.
        player->transform()->SetPosition({7, 5, 0});

        // The boss walks into it up to its middle, stays a while, and leaves on the other side.
        Entity* boss = Enemy({8.5f, 5, 0});
        bool passable = true;
        // The last step, i = 30, puts the boss at x = 10, the centre.
        for (int i = 0; i < 31; ++i) {
            boss->transform()->SetPosition({8.5f + 0.05f * static_cast<float>(i), 5, 0});
            loop.Frame(kFrame);
            // At i = 10 he is at 9.0 and his edge just touches 9.5; from i = 11 he overlaps. One
            // solid frame after that keeps the flag false for good.
            if (i > 10) passable = passable && solid->isTrigger;
        }
        EXPECT_TRUE(passable);
        // Half a second without moving shows that the obstacle does not close on him merely
        // because time passes.
        Run(0.5f);  // standing inside
        EXPECT_TRUE(solid->isTrigger);
        boss->transform()->SetPosition({13, 5, 0});
        Run(0.1f);
        EXPECT_FALSE(solid->isTrigger);

        // Solid again: the player is stopped once more.
        for (int i = 0; i < 60; ++i) {
            cc->Move({0.05f, 0, 0});
            loop.Frame(kFrame);
        }
        EXPECT_LT(player->transform()->position().x, 9.2f);

        for (Entity* g : {obstacle, player, boss}) engine::Destroy(g);
        loop.Frame(kFrame);
    }
}

TEST_F(SkillObjectTest, TheRoamingCoworkersTaggedPartsGetTheirComponents) {
    WriteStages({{.enemyPath = "None", .roamingNpc = "Roam"}});
    WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player")});
    // The prefab lists colliders only, so a Roamer or Box found later must have been added for the
    // tag while building.
    WritePrefab("Prefab/NPC/Roam", R"({"children": [
        {"name": "Walker", "tag": "ROAMER", "components": [{"type": "CapsuleCollider"}]},
        {"name": "Cart", "tag": "BOX", "components": [{"type": "BoxCollider"}]}]})");
    Profile().StageID = 1;
    Profile().IsIntro = true;
    // Stage table, layout, prefab and profile all have to be in place before this call, which
    // builds from them.
    Build();
    Entity* walker = Entity::Find("Walker");
    Entity* cart = Entity::Find("Cart");
    ASSERT_TRUE(walker && cart);
    EXPECT_NE(walker->GetComponent<Roamer>(), nullptr);
    // Each part is also checked for the other's component, so adding both to everything would
    // fail.
    EXPECT_EQ(walker->GetComponent<Box>(), nullptr);
    EXPECT_NE(cart->GetComponent<Box>(), nullptr);
    EXPECT_EQ(cart->GetComponent<Roamer>(), nullptr);
}

}  // namespace
}  // namespace game::stagetest
