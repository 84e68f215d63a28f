// The shipped office content: every template the stage and character tables name must load cleanly and
// carry what the stage builder, the player, the coworkers and the boss look for on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/GameComponents.h"
#include "game/data/CharDataAccess.h"
#include "game/data/DataManager.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Names.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/DeskSlot.h"
#include "game/stage/NpcAni.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/Stage.h"
#include "tests/game/ContentFixture.h"

namespace game {
namespace {

using engine::Entity;
using engine::LogLevel;
using engine::Transform;
using engine::Vec3;

class ContentTest : public ContentFixture {
protected:
    static std::vector<const StageData*> Stages() {
        std::vector<const StageData*> out;
        for (const StageData* s : STAGEDATA::GetTable()->DataList()) out.push_back(s);
        return out;
    }

    static bool HasComponentNamed(const Entity& go, std::string_view name) {
        for (const auto& c : go.components())
            for (const engine::ComponentType* t = engine::ComponentRegistry::Find(*c); t; t = t->base)
                if (t->name == name) return true;
        return false;
    }

    static void ForEachDescendant(Transform* t, const std::function<void(Transform*)>& fn) {
        for (int i = 0; i < t->childCount(); ++i) {
            fn(t->GetChild(i));
            ForEachDescendant(t->GetChild(i), fn);
        }
    }

    static const engine::AnimationClip* Clip(const Entity& go, std::string_view name) {
        auto* anim = go.GetComponent<engine::Animation>();
        return anim ? anim->GetClip(name) : nullptr;
    }

    std::unique_ptr<engine::LogCapture> log_;
};

// Every template path the builder forms from the two tables, in one sweep, so a single missing or broken
// file shows up as one named failure.
TEST_F(ContentTest, EveryTemplateTheTablesNameLoadsWithoutProblems) {
    std::set<std::string> paths = {std::string(ResourcePaths::PlayerBody),
                                   std::string(ResourcePaths::EffectNpcCritical)};
    for (const StageData* s : Stages()) {
        paths.insert("Prefab/Stage/" + s->DeskSlot);
        if (s->EnemyPath != "None") paths.insert("Prefab/Stage/" + s->EnemyPath);
        if (s->RoamingNPC != "None") paths.insert("Prefab/NPC/" + s->RoamingNPC);
    }
    for (const CharData* c : CHARDATA::GetTable()->DataList())
        paths.insert("Prefab/Character/" + c->PrefabName);
    for (int t = 1; t < static_cast<int>(eDeskType::Count); ++t)
        for (const char* suffix : {"", "B"})
            paths.insert("Prefab/NPC/Desk" + std::string(EnumName(static_cast<eDeskType>(t))) + suffix);
    for (int n = static_cast<int>(eNPCType::ChiefF00); n < static_cast<int>(eNPCType::Count); ++n)
        paths.insert("Prefab/NPC/" + std::string(EnumName(static_cast<eNPCType>(n))));

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const engine::Prefab* prefab = engine::Assets::Load(path);
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->errorCount(), 0);
        EXPECT_NE(engine::Spawn(*prefab), nullptr);
    }
    ExpectNoProblemsLogged();
}

// Every descendant of a layout is a desk point with a marker, exactly one of them the player's, on the
// office floor inside the walls; revenge stages need five distinct points for their event draw.
TEST_F(ContentTest, EveryLayoutIsMadeOfMarkedDeskPoints) {
    std::set<std::string> seen;
    for (const StageData* s : Stages()) {
        SCOPED_TRACE(s->DeskSlot);
        Entity* layout = Place("Prefab/Stage/" + s->DeskSlot);
        ASSERT_NE(layout, nullptr);
        int points = 0, players = 0;
        ForEachDescendant(layout->transform(), [&](Transform* t) {
            ++points;
            auto* slot = t->entity()->GetComponent<DeskSlot>();
            ASSERT_NE(slot, nullptr) << t->entity()->name;
            if (slot->npcType == eNPCType::Player) {
                ++players;
                EXPECT_NE(slot->deskType, eDeskType::None);
            }
            if (slot->deskType == eDeskType::None) {
                EXPECT_EQ(slot->npcType, eNPCType::None);
            }
            Vec3 p = t->position();
            EXPECT_NEAR(p.y - p.z, kFloor, 1e-3f) << t->entity()->name;
            EXPECT_GT(p.x, 0.5f);
            EXPECT_LT(p.x, 19.5f);
            EXPECT_GT(p.y, 0.5f);
            EXPECT_LT(p.y, 11.0f);
        });
        EXPECT_EQ(players, 1);
        if (s->EventType == eEventType::Revenge) {
            EXPECT_GE(points, 5);
        }
        seen.insert(s->DeskSlot);
    }
    EXPECT_EQ(seen.size(), 7u);
    ExpectNoProblemsLogged();
}

// A desk's trigger volume must hold the seat, so a player who stands up is beside a free desk, and carry
// the hidden event highlight.
TEST_F(ContentTest, DesksHaveASeatVolumeAndAHiddenHighlight) {
    for (int t = 1; t < static_cast<int>(eDeskType::Count); ++t) {
        for (const char* suffix : {"", "B"}) {
            std::string path = "Prefab/NPC/Desk" + std::string(EnumName(static_cast<eDeskType>(t))) + suffix;
            SCOPED_TRACE(path);
            Entity* desk = Place(path);
            ASSERT_NE(desk, nullptr);
            EXPECT_NE(desk->GetComponent<DeskFSM>(), nullptr);
            auto* volume = desk->GetComponent<engine::BoxCollider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);
            EXPECT_TRUE(volume->bounds().Contains(desk->transform()->TransformPoint(Stage::kNpcPosition)));
            Transform* bubble = desk->transform()->Find(ObjectNames::EventBubble);
            ASSERT_NE(bubble, nullptr);
            EXPECT_FALSE(bubble->entity()->IsActiveSelf());
        }
    }
    ExpectNoProblemsLogged();
}

// Coworkers: the body volume the builder disables and the boss touches, the two components, and every
// clip the companion asks for, with lengths that fit the strike window and the stun.
TEST_F(ContentTest, CoworkersCarryTheirVolumeComponentsAndClips) {
    for (int n = static_cast<int>(eNPCType::ChiefF00); n < static_cast<int>(eNPCType::Count); ++n) {
        std::string name(EnumName(static_cast<eNPCType>(n)));
        SCOPED_TRACE(name);
        Entity* npc = Place("Prefab/NPC/" + name);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->tag, Tags::Npc);
        auto* body = npc->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isTrigger);
        EXPECT_NE(npc->GetComponent<NpcFSM>(), nullptr);
        EXPECT_NE(npc->GetComponent<NpcAni>(), nullptr);
        for (std::string_view clip :
             {NpcAni::ACTION, NpcAni::ATTACK, NpcAni::COUNTER, NpcAni::DAMAGE, NpcAni::SITDOWN, NpcAni::STUN,
              NpcAni::WAKE, NpcAni::WALK, NpcAni::AWAKE}) {
            const engine::AnimationClip* c = Clip(*npc, clip);
            ASSERT_NE(c, nullptr) << clip;
            EXPECT_GT(c->length, 0) << clip;
        }
        EXPECT_LT(Clip(*npc, NpcAni::STUN)->length, 10.0f);
        EXPECT_FALSE(Clip(*npc, NpcAni::STUN)->loops());
        EXPECT_FALSE(Clip(*npc, NpcAni::WAKE)->loops());
        EXPECT_FALSE(Clip(*npc, NpcAni::AWAKE)->loops());
    }
    ExpectNoProblemsLogged();
}

// The player's body and every character model: the mover, the two components, the six clips with a
// swing shorter than a coworker's 0.61 s strike window, the head node, and the striking volume.
TEST_F(ContentTest, PlayerBodyAndCharacterModelsFitTogether) {
    Entity* body = Place(std::string(ResourcePaths::PlayerBody));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag, Tags::Player);
    EXPECT_NE(body->GetComponent<engine::CapsuleMover>(), nullptr);
    EXPECT_TRUE(HasComponentNamed(*body, "PlayerFSM"));
    EXPECT_TRUE(HasComponentNamed(*body, "PlayerAni"));

    for (const CharData* c : CHARDATA::GetTable()->DataList()) {
        SCOPED_TRACE(c->PrefabName);
        Entity* model = Place("Prefab/Character/" + c->PrefabName);
        ASSERT_NE(model, nullptr);
        for (const char* clip : {"Idle", "Run", "Attack", "Damage", "Die", "Sitdown"}) {
            const engine::AnimationClip* k = Clip(*model, clip);
            ASSERT_NE(k, nullptr) << clip;
            EXPECT_GT(k->length, 0) << clip;
        }
        EXPECT_LT(Clip(*model, "Attack")->length, 0.61f);
        EXPECT_FALSE(Clip(*model, "Attack")->loops());
        EXPECT_FALSE(Clip(*model, "Damage")->loops());
        EXPECT_NE(model->transform()->Find(
                      "@Position/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head"),
                  nullptr);
        int strikers = 0;
        for (auto* col : model->GetComponentsInChildren<engine::Collider>(true))
            if (col->entity()->tag == Tags::Head && col->isTrigger) ++strikers;
        EXPECT_EQ(strikers, 1);
    }
    ExpectNoProblemsLogged();
}

// The critical-strike effect is placed by the coworker and destroyed by nobody, so it must go by itself.
TEST_F(ContentTest, CriticalEffectRemovesItself) {
    Entity* effect = Place(std::string(ResourcePaths::EffectNpcCritical));
    ASSERT_NE(effect, nullptr);
    engine::Ref<Entity> ref(effect);
    engine::FrameLoop loop;
    loop.RunSeconds(3.0f);
    EXPECT_FALSE(ref);
    ExpectNoProblemsLogged();
}

// The scenes: loaded as prefabs (not started), they hold the objects code finds by name and tag.
TEST_F(ContentTest, ScenesHoldTheObjectsFoundByName) {
    using Node = engine::Prefab::Node;
    auto find = [](const Node& root, std::string_view name) -> const Node* {
        std::function<const Node*(const Node&)> walk = [&](const Node& n) -> const Node* {
            for (const Node& c : n.children) {
                if (c.name == name) return &c;
                if (const Node* f = walk(c)) return f;
            }
            return nullptr;
        };
        return walk(root);
    };
    auto has = [](const Node& n, std::string_view type) {
        for (const auto& c : n.components)
            if (c.type && c.type->name == type) return true;
        return false;
    };
    for (const char* scene : {"Scenes/Game", "Scenes/Title"}) {
        SCOPED_TRACE(scene);
        const engine::Prefab* prefab = engine::Assets::Load(scene);
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->errorCount(), 0);
        const Node* ui = find(prefab->root(), "ScreenRoot");
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(has(*ui, "ScreenRoot"));
        EXPECT_TRUE(has(*ui, "UIWindowManager"));
        const Node* cam = find(*ui, "Camera");
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(has(*cam, "PointerRouter"));
        const Node* gray = find(*ui, ObjectNames::GrayBG);
        ASSERT_NE(gray, nullptr);
        EXPECT_FALSE(gray->active);
    }
    const Node& game = engine::Assets::Load("Scenes/Game")->root();
    const Node* start = find(game, ObjectNames::StartPoint);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->tag, Tags::Start);
    EXPECT_TRUE(has(*start, "BoxCollider"));
    EXPECT_NE(find(game, "Pathfinder"), nullptr);
    EXPECT_TRUE(has(*find(game, "Pathfinder"), "Pathfinder"));
    EXPECT_TRUE(has(*find(game, "GameManager"), "GameManager"));
    EXPECT_TRUE(has(*find(game, "Main Camera"), "FullScreenUtil"));
    int walls = 0;
    for (const Node& n : find(game, "Office")->children)
        if (has(n, "OfficeFSM") && has(n, "BoxCollider")) ++walls;
    EXPECT_EQ(walls, 4);
    const Node* title = find(engine::Assets::Load("Scenes/Title")->root(), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(has(*title, "Title"));
    ExpectNoProblemsLogged();
}

}  // namespace
}  // namespace game
