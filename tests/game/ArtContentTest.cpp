// The art check: every sprite a table or a window layout names is in its atlas (the UI atlas unless the
// widget names another), every template the game places has something to draw, and every clip a
// template lists moves the model. Each problem names the missing sprite, template or clip, so a failure
// says what to draw or key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/ShopDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Names.h"
#include "game/foundation/StageEnums.h"
#include "game/stage/OfficeLook.h"
#include "tests/game/ContentFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Entity;

const fs::path kAssets = DESKRAID_SOURCE_ASSETS;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Sprite name -> where it is used ("UI/UILobby.json", "CharData Icon").
using SpriteUses = std::map<std::string, std::string>;

// The names of the sprites drawn from `atlas`; every atlas a layout names goes into `atlases`.
void CollectSpriteNames(const nlohmann::json& node, const std::string& where, const std::string& atlas,
                        SpriteUses& uses, std::set<std::string>& atlases) {
    if (node.is_object()) {
        const auto name = node.find("spriteName");
        if (name != node.end() && name->is_string() && !name->get<std::string>().empty()) {
            const std::string from = node.value("atlas", std::string("UI"));
            atlases.insert(from);
            if (from == atlas) uses.emplace(name->get<std::string>(), where);
        }
        for (const auto& [key, value] : node.items()) CollectSpriteNames(value, where, atlas, uses, atlases);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectSpriteNames(value, where, atlas, uses, atlases);
    }
}

SpriteUses LayoutSprites(const std::string& atlas = "UI", std::set<std::string>* atlases = nullptr) {
    SpriteUses uses;
    std::set<std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "UI")) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "Atlas") continue;
        CollectSpriteNames(ReadJson(entry.path()), fs::relative(entry.path(), kAssets).string(), atlas, uses,
                           seen);
    }
    if (atlases) *atlases = seen;
    return uses;
}

SpriteUses TableSprites() {
    SpriteUses uses;
    auto add = [&](const std::string& name, const std::string& where) {
        if (!name.empty() && name != "None") uses.emplace(name, where);
    };
    for (const CharData* c : CHARDATA::GetTable()->DataList()) {
        add(c->Icon, "CharData Icon");
        add(c->Portait, "CharData Portait");
    }
    for (const SkillData* s : SKILLDATA::GetTable()->DataList()) {
        add(s->Icon, "SkillData Icon");
        add(s->IconButton, "SkillData IconButton");
    }
    for (const ItemData* i : ITEMDATA::GetTable()->DataList()) add(i->Icon, "ItemData Icon");
    for (const ShopData* s : SHOPDATA::GetTable()->DataList()) add(s->Icon, "ShopData Icon");
    return uses;
}

// "<name> (used by <where>)" for every used sprite the atlas lacks.
std::vector<std::string> MissingSprites(const nlohmann::json& atlas, const SpriteUses& uses) {
    std::vector<std::string> missing;
    const auto& sprites = atlas.at("sprites");
    for (const auto& [name, where] : uses)
        if (!sprites.contains(name)) missing.push_back(name + " (used by " + where + ")");
    return missing;
}

// What a placed template lacks to be seen moving: a renderer, tracks in a clip, a node a track names.
std::vector<std::string> ArtProblems(Entity& model, const std::string& path) {
    std::vector<std::string> problems;
    if (model.GetComponentsInChildren<engine::MeshRenderer>(true).empty())
        problems.push_back(path + ": nothing to draw");
    for (engine::Animation* anim : model.GetComponentsInChildren<engine::Animation>(true)) {
        for (const engine::AnimationClip& clip : anim->clips) {
            if (clip.tracks.empty()) problems.push_back(path + ": clip '" + clip.name + "' has no tracks");
            for (const engine::AnimationTrack& track : clip.tracks) {
                const bool found = track.path.empty() || anim->transform()->Find(track.path);
                if (!found)
                    problems.push_back(path + ": clip '" + clip.name + "' moves a missing node '" +
                                       track.path + "'");
                for (const auto* keys : {&track.position, &track.scale})
                    for (const engine::Vec3Key& k : *keys)
                        if (k.time > clip.length + 1e-4f)
                            problems.push_back(path + ": clip '" + clip.name + "' has a key after its end");
            }
        }
    }
    return problems;
}

// Every template the stage builder, the HUD and the actors place, from the tables and the fixed paths.
std::set<std::string> PlacedTemplates() {
    std::set<std::string> paths = {
        std::string(ResourcePaths::Enemy), std::string(ResourcePaths::EffectNpcCritical),
        std::string(ResourcePaths::EffectEnemyAngry), std::string(ResourcePaths::SkillMonillnessEnemy),
        "Prefab/Skill/Projectile"};
    for (const StageData* s : STAGEDATA::GetTable()->DataList())
        if (s->RoamingNPC != "None") paths.insert("Prefab/NPC/" + s->RoamingNPC);
    for (const CharData* c : CHARDATA::GetTable()->DataList())
        paths.insert("Prefab/Character/" + c->PrefabName);
    for (const SkillData* s : SKILLDATA::GetTable()->DataList())
        paths.insert("Prefab/Skill/" + s->PrefabName);
    for (int t = 1; t < static_cast<int>(eDeskType::Count); ++t)
        for (const char* suffix : {"", "B"})
            paths.insert("Prefab/NPC/Desk" + std::string(EnumName(static_cast<eDeskType>(t))) + suffix);
    for (int n = static_cast<int>(eNPCType::ChiefF00); n < static_cast<int>(eNPCType::Count); ++n)
        paths.insert("Prefab/NPC/" + std::string(EnumName(static_cast<eNPCType>(n))));
    return paths;
}

class ArtContentTest : public ContentFixture {};

// Every name the windows and tables use has a picture, and every picture lies inside the atlas image.
TEST_F(ArtContentTest, TheAtlasHoldsEverySpriteTheLayoutsAndTablesName) {
    const nlohmann::json atlas = ReadJson(kAssets / "UI/Atlas/UI.json");
    std::set<std::string> atlases;
    SpriteUses uses = LayoutSprites("UI", &atlases);
    uses.merge(TableSprites());
    EXPECT_GT(uses.size(), 40u);
    for (const std::string& missing : MissingSprites(atlas, uses)) ADD_FAILURE() << "no sprite " << missing;
    // The title's and the help pages' pictures come from atlases of their own.
    for (const std::string& other : atlases) {
        if (other == "UI") continue;
        SCOPED_TRACE(other);
        const fs::path file = kAssets / "UI/Atlas" / (other + ".json");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        for (const std::string& missing : MissingSprites(ReadJson(file), LayoutSprites(other)))
            ADD_FAILURE() << "no sprite " << missing << " in the atlas " << other;
    }

    // The PNG header holds the image size (big-endian, bytes 16 to 23).
    std::ifstream png(kAssets / "UI/Atlas/UI.png", std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(png) << "UI/Atlas/UI.png";
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    const int width = be32(16), height = be32(20);
    for (const auto& [name, sprite] : atlas.at("sprites").items()) {
        SCOPED_TRACE(name);
        const auto& r = sprite.at("rect");
        const auto& b = sprite.at("border");
        EXPECT_GE(r[0].get<int>(), 0);
        EXPECT_GE(r[1].get<int>(), 0);
        EXPECT_LE(r[0].get<int>() + r[2].get<int>(), width);
        EXPECT_LE(r[1].get<int>() + r[3].get<int>(), height);
        EXPECT_LE(b[0].get<int>() + b[2].get<int>(), r[2].get<int>());
        EXPECT_LE(b[1].get<int>() + b[3].get<int>(), r[3].get<int>());
    }
}

// The check names what is missing: a sprite taken out of the atlas, with the place that uses it.
TEST_F(ArtContentTest, ARemovedSpriteIsNamedWithItsUser) {
    nlohmann::json atlas = ReadJson(kAssets / "UI/Atlas/UI.json");
    SpriteUses uses = LayoutSprites();
    uses.merge(TableSprites());
    ASSERT_TRUE(MissingSprites(atlas, uses).empty());
    atlas["sprites"].erase("Icon_Skill_Banana");
    atlas["sprites"].erase("joystick_knob");
    const std::vector<std::string> missing = MissingSprites(atlas, uses);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0], "Icon_Skill_Banana (used by SkillData Icon)");
    EXPECT_EQ(missing[1].rfind("joystick_knob (used by UI/", 0), 0u) << missing[1];
}

// Every placed template draws something, and each clip it lists has tracks on nodes that exist.
TEST_F(ArtContentTest, EveryPlacedTemplateIsDrawnAndEveryClipMovesIt) {
    for (const std::string& path : PlacedTemplates()) {
        SCOPED_TRACE(path);
        Entity* model = Place(path);
        ASSERT_NE(model, nullptr);
        for (const std::string& problem : ArtProblems(*model, path)) ADD_FAILURE() << problem;
    }
    ExpectNoProblemsLogged();
}

// The check names the clip: one without tracks, and one whose track lost its node.
TEST_F(ArtContentTest, AClipWithoutMotionIsNamed) {
    auto prefab = engine::Prefab::Parse(R"({"name": "Npc", "components": [{"type": "Animation", "clips": [
            {"name": "Stun", "length": 1},
            {"name": "Wake", "length": 1, "tracks": [{"path": "Body/Head", "rotation": [[0, 0, 0, 0]]}]}]}],
        "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}]})",
                                        "Prefab/NPC/Npc.json");
    ASSERT_TRUE(prefab);
    Entity* model = engine::Spawn(*prefab);
    const std::vector<std::string> problems = ArtProblems(*model, "Prefab/NPC/Npc");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "Prefab/NPC/Npc: clip 'Stun' has no tracks");
    EXPECT_EQ(problems[1], "Prefab/NPC/Npc: clip 'Wake' moves a missing node 'Body/Head'");
}

// The office turns on the look of the stage and only that one; a stage without a look of its own gets
// the first, and the office's other children (the walls) are left as they are.
TEST_F(ArtContentTest, TheOfficeShowsOneLookPerStage) {
    Entity* office = Entity::Create("Office");
    auto* look = office->AddComponent<OfficeLook>();
    std::vector<Entity*> children;
    for (const char* name : {"Look01", "Look04", "Look1001", "Wall_Left"}) {
        Entity* child = Entity::Create(name, office->transform());
        child->SetActive(false);
        children.push_back(child);
    }
    struct Case {
        int stage;
        std::vector<bool> shown;  // Look01, Look04, Look1001, the wall
    };
    const Case cases[] = {{4, {false, true, false, false}},
                          {1001, {false, false, true, false}},
                          {7, {true, false, false, false}},
                          {1, {true, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        look->Show(c.stage);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->IsActiveSelf(), c.shown[i]) << children[i]->name;
    }
}

}  // namespace
}  // namespace game
