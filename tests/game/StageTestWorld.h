/*
 * StageWorld gives each stage test its own environment: SetUp drops what an earlier test left
 * behind, writes encrypted tables and JSON prefabs into a directory made for that test, and routes
 * window and HUD calls to a UiRecorder. A test then adds its own content with WriteStages and
 * WriteLayout, edits the profile if it needs to, and calls Build last, because the stage is built
 * during that call. After that it steps the frame loop and looks at the controller, the profile
 * and the recorder. TearDown detaches the recorder, resets the world and the singletons, and
 * deletes the directory.
 */
#pragma once
// A small office for the stage tests: fixture tables and templates written to a private asset root, an
// in-memory profile, and a recorder in front of the windows and the HUD.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"
#include "game/data/DataManager.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/GameManager.h"
#include "game/stage/StageUi.h"

namespace game::stagetest {

namespace fs = std::filesystem;

// WriteTable encrypts with this and SetUp hands the same value to CipherSettings; if the two
// differed, the tables written here could not be decrypted with the configured password.
inline const std::string kTablePassword = "stage-test-table-password";

// Records what stage play asks of the windows and the HUD, in order.
class UiRecorder final : public StageUi::Listener {
public:
    // Repeated calls are kept as separate entries, so a test can compare whole sequences and
    // notice a window shown twice.
    std::vector<eUIWindowType> shown;
    std::vector<eUIWindowType> closed;
    std::vector<float> remain;
    // The calls counted from here on carry no argument, so their number is all there is to keep.
    int fingerPoints = 0;
    int eventBoards = 0;
    int eventSteps = 0;
    int tooltipsHidden = 0;

    void ShowWindow(eUIWindowType type) override { shown.push_back(type); }
    void CloseWindow(eUIWindowType type) override { closed.push_back(type); }
    void RemainTime(float time) override { remain.push_back(time); }
    void ShowFingerPoint() override { ++fingerPoints; }
    void ShowEventBoard() override { ++eventBoards; }
    void EventAddCount() override { ++eventSteps; }
    void HideTooltip() override { ++tooltipsHidden; }

    // Each comparison adds 0 or 1. Only shown is searched, so a window closed since still counts:
    // after showing A, B and A, the result for A is 2.
    int Count(eUIWindowType type) const {
        int n = 0;
        for (eUIWindowType t : shown) n += t == type;
        return n;
    }
};

// One stage row; the defaults make a plain stage without boss or roaming coworker.
struct StageRow {
    // Also gives the StringIndex column: index 3 is written with the key S3.
    int index = 1;
    std::string deskSlot = "Office";
    float playerSpeed = 3.5f;
    std::string enemyPath = "None";
    std::string roamingNpc = "None";
    float timeLimit = 90;
    long long qualify = 1000;
    long long salaryEmployee = 100;
    long long salaryDeputy = 200;
    long long salaryChief = 300;
    std::string eventType = "None";
};

class StageWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The singletons are static and outlive a fixture, so they are dropped before a test as
        // well as after it.
        Forget();
        ui = UiRecorder{};
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        CipherSettings::SetForTesting(kTablePassword, "stage-test-prefs-password");
        DisplayLanguage::SetSource(nullptr);
        engine::Preferences::SetStore(std::make_unique<engine::MemoryPrefsStore>());
        // A fixed seed gives a test the same random sequence whether it runs alone or after
        // others.
        engine::Random::InitState(7);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep test processes running side by side from
        // deleting each other's files. Suite Foo, test Bar in process 42 uses Foo-Bar-42.
        root_ =
            fs::path(DESKRAID_TEST_BINARY_DIR) / "StageTest" /
            (std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
        // Clears leftovers of a run that ended before TearDown; a directory that does not exist is
        // no error here.
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Assets::SetRoots({root_});
        WriteBaseContent();
        StageUi::SetListenerForTesting(&ui);
    }
    void TearDown() override {
        // The listener is a pointer to a member of this fixture, so it must be detached before the
        // fixture is destroyed. Doing it ahead of Forget also keeps calls made while the world is
        // torn down out of the recorder.
        StageUi::SetListenerForTesting(nullptr);
        Forget();
        engine::Assets::ResetRoots();
        CipherSettings::ResetForTesting();
        DisplayLanguage::SetSource(nullptr);
        fs::remove_all(root_);
    }
    // The world goes first, then the static instances, so the next test starts with new managers
    // instead of pointers to components of the old world.
    static void Forget() {
        engine::FrameLoop::ResetWorld();
        GameManager::ForgetInstanceForTesting();
        User::ForgetInstanceForTesting();
        DataManager::ForgetInstanceForTesting();
        SoundManager::ForgetInstanceForTesting();
    }

    // ---- content

    void WriteFile(const std::string& relative, const std::string& text) {
        const fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the cache is cleared.
        std::ofstream(file, std::ios::binary) << text;
        // Without this, a test that rewrites a table or prefab could still be served the text
        // loaded earlier.
        engine::Assets::ClearCache();
    }
    void WritePrefab(const std::string& path, const std::string& json) { WriteFile(path + ".json", json); }
    void WriteTable(const std::string& name, const std::string& plain) {
        auto cipher = TextCipher::Encrypt(plain, kTablePassword);
        // On failure this returns from WriteTable only: the test is marked as failed, but the
        // caller carries on without the file.
        ASSERT_TRUE(cipher);
        WriteFile("Data/" + name + ".txt", *cipher);
    }
    // Each call replaces the whole StageData file, so all the rows a test needs must be passed
    // together.
    void WriteStages(const std::vector<StageRow>& rows) {
        std::string text =
            "Index|StringIndex|Name|DeskSlot|PlayerSpeed|ProjectileSpeed|EnemySpeed|EnemyPath|"
            "EnemyWaitPercent|"
            "EnemyTiredPercent|RoamingNPC|TimeLimit|Qualify|SalaryEmployee|SalaryDeputy|SalaryChief|IsReview|"
            "EventType\n";
        // Columns without a StageRow field get fixed values: name, speeds 3 and 2, percentages 0
        // and 0, and False. Floats come out with six decimals, so a default row reads
        // 1|S1|name|Office|3.500000|3|2|None|0|0|None|90.000000|1000|100|200|300|False|None. The
        // order must follow the header above.
        for (const StageRow& r : rows)
            text += std::to_string(r.index) + "|S" + std::to_string(r.index) + "|name|" + r.deskSlot + "|" +
                    std::to_string(r.playerSpeed) + "|3|2|" + r.enemyPath + "|0|0|" + r.roamingNpc + "|" +
                    std::to_string(r.timeLimit) + "|" + std::to_string(r.qualify) + "|" +
                    std::to_string(r.salaryEmployee) + "|" + std::to_string(r.salaryDeputy) + "|" +
                    std::to_string(r.salaryChief) + "|False|" + r.eventType + "\n";
        WriteTable("StageData", text);
    }
    // A layout whose points are given as JSON objects (children of the root).
    void WriteLayout(const std::string& name, const std::vector<std::string>& points) {
        std::string children;
        // A comma goes before each point but the first; with no points the layout gets an empty
        // children array.
        for (const std::string& p : points) children += (children.empty() ? "" : ",") + p;
        WritePrefab("Prefab/Stage/" + name, R"({"name": "Layout", "children": [)" + children + "]}");
    }
    // Makes one child for WriteLayout. The arguments are pasted in unescaped, so a quote or
    // backslash in them would break the JSON, and transform must itself be a JSON object.
    static std::string Point(const std::string& name, const std::string& deskType, const std::string& deskDir,
                             const std::string& npcType, const std::string& transform = "{}") {
        return R"({"name": ")" + name + R"(", "transform": )" + transform +
               R"(, "components": [{"type": "DeskSlot", "deskType": ")" + deskType + R"(", "deskDir": ")" +
               deskDir + R"(", "npcType": ")" + npcType + R"("}]})";
    }

    // Writes what stages have in common. StageData and the layouts are not among it, so a test
    // supplies those itself.
    void WriteBaseContent() {
        WritePrefab("Prefab/User", R"({"components": [{"type": "User"}]})");
        WritePrefab("Prefab/DataManager", R"({"components": [{"type": "DataManager"}]})");
        WritePrefab("Prefab/SoundManager", R"({"components": [{"type": "SoundManager"}]})");
        WriteTable("CharData",
                   "Index|StringIndex|Name|BuyType|Price|PrefabName|Portait|Icon\n"
                   "1|CHAR_A|name|Default|0|CharA|P|I\n");
        // The clear values jump from 2 to 10 and the apology row for 5 stands before the one for
        // 3, so neither consecutive values nor rising order can be taken for granted.
        WriteTable("AchievementData",
                   "Index|StringIndex|AchievementType|Value|ServiceID\n"
                   "101|CLEAR_1|ACHIEVEMENT_STAGE_CLEAR|1|s1\n"
                   "102|CLEAR_2|ACHIEVEMENT_STAGE_CLEAR|2|s2\n"
                   "110|CLEAR_10|ACHIEVEMENT_STAGE_CLEAR|10|s10\n"
                   "111|CLEAR_11|ACHIEVEMENT_STAGE_CLEAR|11|s11\n"
                   "201|APOLOGY_5|ACHIEVEMENT_APOLOGY_COUNT|5|a5\n"
                   "202|APOLOGY_3|ACHIEVEMENT_APOLOGY_COUNT|3|a3\n");
        // The game ships every table; a missing one is reported, so the unused ones are there, empty.
        for (const char* name : {"TextData", "SkillData", "ItemData", "ShopData"})
            WriteTable(name, "Index\n");
        // Five types, each with and without the trailing B, make ten prefabs from DeskHead to
        // DeskRevengeB. Their EventBubble child starts inactive.
        for (const char* type : {"Head", "Chief", "Deputy", "Employee", "Revenge"})
            for (const char* back : {"", "B"})
                WritePrefab(std::string("Prefab/NPC/Desk") + type + back,
                            R"({"components": [{"type": "DeskFSM"},
                                               {"type": "BoxCollider", "isTrigger": true}],
                                "children": [{"name": "EventBubble", "active": false}]})");
        for (const char* npc : {"ChiefF00", "DeputyM00", "NpcF00", "NpcM00", "Head00"})
            WritePrefab(std::string("Prefab/NPC/") + npc, CoworkerJson());
        WritePrefab("Prefab/Character/Player",
                    R"({"components": [{"type": "CapsuleMover", "radius": 0.4}, {"type": "PlayerFSM"}]})");
        // The name must match the PrefabName column of the CharData row above.
        WritePrefab("Prefab/Character/CharA", R"({"name": "Model"})");
    }
    // The clips have a name and a length but no motion. Changing a length shifts the timing for
    // tests that step frames past an animation.
    static std::string CoworkerJson() {
        return R"({"tag": "NPC", "components": [
                    {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 1.6},
                    {"type": "Animation", "autoPlay": false, "clips": [
                        {"name": "Action", "length": 1}, {"name": "Attack", "length": 0.5},
                        {"name": "Counter", "length": 1}, {"name": "Damage", "length": 0.3},
                        {"name": "Sitdown", "length": 1}, {"name": "Stun", "length": 0.5},
                        {"name": "Wake", "length": 0.8}, {"name": "Walk", "length": 1},
                        {"name": "Awake", "length": 0.4}]},
                    {"type": "NpcFSM"}, {"type": "NpcAni"}]})";
    }

    // ---- play

    UserInfo& Profile() { return USER::INFO(); }
    // The game scene's controller, created (and its stage built) as the scene load does.
    GameManager* Build() {
        // Falls back to the one character in CharData; a CharID that the test set before Build is
        // kept.
        if (Profile().CharID == 0) Profile().CharID = 1;
        engine::Entity* go = engine::Entity::Create("GameManager");
        // The entity owns the component, so the returned pointer must not be used after the world
        // is reset.
        return go->AddComponent<GameManager>();
    }

    fs::path root_;
    UiRecorder ui;
    // Nothing in the fixture steps this; after Build, time moves only as far as the test runs it.
    engine::FrameLoop loop;
};

}  // namespace game::stagetest
