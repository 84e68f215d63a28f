// The boss's shipped content: his template, effects and projectile, the skill objects the HUD places, the
// patrol paths and the roaming obstacles must load cleanly and carry what the code looks up on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointGraph.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/GameComponents.h"
#include "game/data/DataManager.h"
#include "game/data/SkillDataAccess.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/Names.h"
#include "game/stage/Banana.h"
#include "game/stage/DeskSlot.h"
#include "game/stage/EnemyAni.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/Projectile.h"
#include "game/stage/SkillMonillness.h"
#include "tests/game/ContentFixture.h"

namespace game {
namespace {

using engine::Entity;
using engine::LogLevel;
using engine::Transform;
using engine::Vec3;

constexpr std::string_view kHead =
    "@Position/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";

class BossContentTest : public ContentFixture {};

// An effect placed under a character must not bring a volume (it would join the owner's body and its
// contacts) nor an animation player (the owner's clip companion takes the first one it finds).
void ExpectInertEffect(Entity& effect) {
    EXPECT_TRUE(effect.GetComponentsInChildren<engine::Collider>(true).empty()) << effect.name;
    EXPECT_EQ(effect.GetComponentInChildren<engine::Animation>(true), nullptr) << effect.name;
}

TEST_F(BossContentTest, BossTemplateCarriesWhatTheCodeLooksUp) {
    Entity* boss = Place(std::string(ResourcePaths::Enemy));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->tag, Tags::Enemy);
    auto* volume = boss->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);  // the player, traps and boxes must notice him, not stop him
    // Coworkers, traps, boxes and the start point have no body of their own: the boss brings one.
    auto* body = boss->GetComponent<engine::Body>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->kinematic);
    EXPECT_NE(boss->GetComponent<engine::PathFollower>(), nullptr);
    EXPECT_NE(boss->GetComponent<EnemyFSM>(), nullptr);
    EXPECT_NE(boss->GetComponent<EnemyAni>(), nullptr);
    EXPECT_NE(boss->transform()->Find(ObjectNames::PositionAnchor), nullptr);
    EXPECT_NE(boss->transform()->Find(kHead), nullptr);

    auto* anim = boss->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    struct ClipCase {
        std::string_view name;
        bool loops;
    };
    for (const ClipCase& c : {ClipCase{EnemyAni::IDLE, true},
                              {EnemyAni::RUN, true},
                              {EnemyAni::WALK, true},
                              {EnemyAni::TIRED, false},
                              {EnemyAni::RAGE, false},
                              {EnemyAni::KNOCKDOWN, false},
                              {EnemyAni::SKILL, false},
                              {EnemyAni::AWAKE, false},
                              {EnemyAni::TUMBLE, false},
                              {EnemyAni::WAIT, false}}) {
        const engine::AnimationClip* clip = anim->GetClip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_GT(clip->length, 0) << c.name;
        EXPECT_EQ(clip->loops(), c.loops) << c.name;
    }
    // He is back on his feet by the time the peel is gone, and still raging at the restart (2 s).
    EXPECT_LE(anim->GetClip(EnemyAni::TUMBLE)->length, 2.0f);
    EXPECT_GE(anim->GetClip(EnemyAni::RAGE)->length, 2.0f);

    // The thrown thing: a free body (a kinematic one ignores the throw) with a volume the player and the
    // office walls recognise.
    auto* thrower = boss->GetComponent<Projectile>();
    ASSERT_NE(thrower, nullptr);
    Entity* shot = Place(thrower->objProjectile);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->tag, Tags::Projectile);
    auto* shotBody = shot->GetComponent<engine::Body>();
    ASSERT_NE(shotBody, nullptr);
    EXPECT_FALSE(shotBody->kinematic);
    auto* shotVolume = shot->GetComponent<engine::Collider>();
    ASSERT_NE(shotVolume, nullptr);
    EXPECT_TRUE(shotVolume->isTrigger);

    for (std::string_view path : {ResourcePaths::EffectEnemyAngry, ResourcePaths::SkillMonillnessEnemy}) {
        Entity* effect = Place(std::string(path));
        ASSERT_NE(effect, nullptr) << path;
        ExpectInertEffect(*effect);
    }
    ExpectNoProblemsLogged();
}

// Every row's PrefabName is placed by the HUD: traps at the player's feet, self-applied effects under his
// model.
TEST_F(BossContentTest, EverySkillRowHasItsTemplate) {
    struct TrapCase {
        eSkillType type;
        std::string_view tag;
    };
    const std::vector<TrapCase> traps = {{eSkillType::Banana, Tags::SkillBanana},
                                         {eSkillType::Monillness, Tags::SkillMonillness},
                                         {eSkillType::DadJoke, Tags::SkillDadJoke}};
    std::set<eSkillType> seen;
    for (const SkillData* row : SKILLDATA::GetTable()->DataList()) {
        SCOPED_TRACE(row->PrefabName);
        seen.insert(row->SkillType);
        Entity* copy = Place("Prefab/Skill/" + row->PrefabName);
        ASSERT_NE(copy, nullptr);
        auto trap = std::find_if(traps.begin(), traps.end(),
                                 [&](const TrapCase& t) { return t.type == row->SkillType; });
        if (trap == traps.end()) {
            ExpectInertEffect(*copy);
            continue;
        }
        EXPECT_EQ(copy->tag, trap->tag);
        // The trap turns this very volume off once the boss has stepped in.
        auto* volume = copy->GetComponent<engine::BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        auto* anim = copy->GetComponentInChildren<engine::Animation>();
        ASSERT_NE(anim, nullptr);
        EXPECT_NE(anim->GetClip("Active"), nullptr);
        EXPECT_EQ(copy->GetComponent<Banana>() != nullptr, row->SkillType == eSkillType::Banana);
        EXPECT_EQ(copy->GetComponent<SkillMonillness>() != nullptr, row->SkillType == eSkillType::Monillness);
    }
    EXPECT_EQ(seen.size(), 7u);  // every skill type has a row, so every kind of template was looked at
    ExpectNoProblemsLogged();
}

// Nothing in code removes a throw that hits nothing or a dad joke, so both must go by themselves.
TEST_F(BossContentTest, ThrowsAndDadJokesGoByThemselves) {
    Entity* boss = Place(std::string(ResourcePaths::Enemy));
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->GetComponent<Projectile>(), nullptr);
    boss->SetActive(false);  // only his thrower's template is wanted
    std::vector<engine::Ref<Entity>> left;
    left.emplace_back(Place(boss->GetComponent<Projectile>()->objProjectile));
    for (const SkillData* row : SKILLDATA::GetTable()->DataList())
        if (row->SkillType == eSkillType::DadJoke)
            left.emplace_back(Place("Prefab/Skill/" + row->PrefabName));
    ASSERT_EQ(left.size(), 2u);
    engine::FrameLoop loop;
    loop.RunSeconds(10.0f);
    for (const auto& g : left) EXPECT_FALSE(g);
    ExpectNoProblemsLogged();
}

// Floor coordinates (x, height on the floor) and what a desk with its seated coworker covers there.
struct FloorRect {
    float x0, x1, y0, y1;
    bool Contains(float x, float y) const { return x0 < x && x < x1 && y0 < y && y < y1; }
};
constexpr float kDeskLeft = -0.8f, kDeskRight = 1.2f, kDeskFront = -0.5f, kDeskBack = 1.1f;
constexpr float kOfficeLeft = 0, kOfficeRight = 20, kOfficeFront = 0, kOfficeBack = 12;

bool Crosses(const Vec3& a, const Vec3& b, const std::vector<FloorRect>& desks) {
    const int steps = std::max(1, static_cast<int>(Vec3::Distance(a, b) / 0.02f));
    for (int i = 0; i <= steps; ++i) {
        const Vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        for (const FloorRect& d : desks)
            if (d.Contains(p.x, p.y)) return true;
    }
    return false;
}

Vec3 OnFloor(float x, float y) {
    return {x, y, y - kFloor};
}

// The corridors of a layout, as sample points: along every aisle between (and before and behind) the desk
// rows, and in every passage between neighbouring desks of a row and at the row ends.
std::vector<Vec3> CorridorPoints(const std::vector<FloorRect>& desks) {
    std::set<float> rowSet;
    for (const FloorRect& d : desks) rowSet.insert(d.y0);
    const std::vector<float> rows(rowSet.begin(), rowSet.end());
    std::vector<std::pair<float, float>> aisles;  // floor height ranges
    float front = kOfficeFront;
    for (float r : rows) {
        aisles.emplace_back(front, r);
        front = r - kDeskFront + kDeskBack;
    }
    aisles.emplace_back(front, kOfficeBack);

    std::vector<Vec3> points;
    for (auto [a, b] : aisles)
        for (float x = 0.5f; x < kOfficeRight; x += 0.5f) points.push_back(OnFloor(x, (a + b) / 2));
    for (float r : rows) {
        std::vector<std::pair<float, float>> taken;
        for (const FloorRect& d : desks)
            if (d.y0 == r) taken.emplace_back(d.x0, d.x1);
        std::sort(taken.begin(), taken.end());
        float left = kOfficeLeft;
        for (auto [x0, x1] : taken) {
            if (x0 > left) points.push_back(OnFloor((left + x0) / 2, r + (kDeskBack - kDeskFront) / 2));
            left = std::max(left, x1);
        }
        if (left < kOfficeRight)
            points.push_back(OnFloor((left + kOfficeRight) / 2, r + (kDeskBack - kDeskFront) / 2));
    }
    return points;
}

float SceneLinkDistance() {
    const engine::Prefab* scene = engine::Assets::Load("Scenes/Game");
    if (!scene) return 0;
    for (const auto& child : scene->json().at("children"))
        if (child.value("name", "") == "Pathfinder")
            return child.at("components").at(0).at("graphs").at(0).at("maxDistance").get<float>();
    return 0;
}

// The boss only moves along the graph his stage's path makes (linked as in the scene): it must hold
// together, include his start point, run through corridors only, and from any corridor point the
// nearest node (where his last leg to the player starts) must have a clear line to it.
TEST_F(BossContentTest, PatrolPathsCoverTheCorridorsOfTheirLayouts) {
    const float link = SceneLinkDistance();
    ASSERT_GT(link, 0);
    const Vec3 start{14.7f, 9.25f, -1.45f};
    int checked = 0;
    for (const StageData* stage : STAGEDATA::GetTable()->DataList()) {
        if (stage->EnemyPath == "None") continue;
        SCOPED_TRACE(stage->EnemyPath + " with " + stage->DeskSlot);
        Entity* layout = Place("Prefab/Stage/" + stage->DeskSlot);
        Entity* path = Place("Prefab/Stage/" + stage->EnemyPath);
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(path, nullptr);

        std::vector<FloorRect> desks;
        for (Transform* t : layout->GetComponentsInChildren<Transform>()) {
            const DeskSlot* slot = t->entity()->GetComponent<DeskSlot>();
            if (!slot || slot->deskType == eDeskType::None) continue;
            ASSERT_NEAR(std::abs(t->eulerAngles().y), 180.0f, 0.1f);  // the cover below assumes the turn
            const Vec3 p = t->position();
            desks.push_back({p.x + kDeskLeft, p.x + kDeskRight, p.y + kDeskFront, p.y + kDeskBack});
        }
        ASSERT_FALSE(desks.empty());

        engine::WaypointGraph graph;
        graph.maxDistance = link;
        graph.SetRoot(path->transform());
        graph.Scan();
        const int n = graph.nodeCount();
        ASSERT_GT(n, 1);

        std::vector<int> route;
        for (int i = 1; i < n; ++i)
            EXPECT_TRUE(graph.FindNodePath(0, i, route)) << "node " << i << " is cut off";
        const int home = graph.NearestNode(start);
        EXPECT_LT(Vec3::Distance(graph.nodePosition(home), start), 0.01f);
        EXPECT_FALSE(graph.Neighbours(home).empty());

        for (int i = 0; i < n; ++i) {
            const Vec3 a = graph.nodePosition(i);
            EXPECT_NEAR(a.y - a.z, kFloor, 1e-3f) << "node " << i;
            for (int j : graph.Neighbours(i))
                EXPECT_FALSE(Crosses(a, graph.nodePosition(j), desks))
                    << "link (" << a.x << ", " << a.y << ") - (" << graph.nodePosition(j).x << ", "
                    << graph.nodePosition(j).y << ") runs through a desk";
        }
        for (const Vec3& p : CorridorPoints(desks)) {
            const Vec3 from = graph.nodePosition(graph.NearestNode(p));
            EXPECT_FALSE(Crosses(from, p, desks))
                << "corridor point (" << p.x << ", " << p.y << ") is not in sight of its nearest node";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
    ExpectNoProblemsLogged();
}

// The builder hands a Roamer to every "ROAMER" object and a Box to every "BOX" one: each must carry the
// solid volume of its kind, which the boss's passing turns into a trigger for a while, and block the player.
TEST_F(BossContentTest, RoamingTemplatesBringTaggedObstacles) {
    std::set<std::string> names;
    for (const StageData* stage : STAGEDATA::GetTable()->DataList())
        if (stage->RoamingNPC != "None") names.insert(stage->RoamingNPC);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Entity* roaming = Place("Prefab/NPC/" + name);
        ASSERT_NE(roaming, nullptr);
        int roamers = 0, boxes = 0;
        for (Transform* t : roaming->GetComponentsInChildren<Transform>()) {
            Entity* g = t->entity();
            if (g->tag == Tags::Roamer) {
                ++roamers;
                auto* capsule = g->GetComponent<engine::CapsuleCollider>();
                ASSERT_NE(capsule, nullptr) << g->name;
                EXPECT_FALSE(capsule->isTrigger) << g->name;
            } else if (g->tag == Tags::Box) {
                ++boxes;
                auto* box = g->GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr) << g->name;
                EXPECT_FALSE(box->isTrigger) << g->name;
                // Square to the floor: the gravity-free mover walking up the floor would otherwise slide
                // up an upright box's front and over it.
                const Vec3 up = t->up();
                EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-3f) << g->name;
                EXPECT_NEAR(up.z, -std::sqrt(0.5f), 1e-3f) << g->name;
            }
            // The obstacles stand on the floor; their models' parts are above it.
            const Vec3 p = t->position();
            if (g->tag == Tags::Roamer || g->tag == Tags::Box) {
                EXPECT_NEAR(p.y - p.z, kFloor, 1e-3f) << g->name;
            }
        }
        EXPECT_GT(roamers, 0);
        EXPECT_GT(boxes, 0);
    }
    ExpectNoProblemsLogged();
}

}  // namespace
}  // namespace game
