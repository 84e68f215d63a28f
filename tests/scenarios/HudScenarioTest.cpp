// The HUD's skill buttons and count-down on the shipped content, used by clicks as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/nav/PathFollower.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIFPS.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eReview;
using game::eUIWindowType;
using BossState = game::EnemyFSM::State;
using PlayerState = game::PlayerFSM::State;

constexpr const char* kHud = "ScreenRoot/Camera/UITopBar/Panel/";
constexpr int32_t kBanana = 1;  // skill table: SKILL_BANANA_1, two uses
constexpr int32_t kShield = 2;  // SKILL_SHIELD_1, two uses of 8 s

std::string Hud(const char* path) {
    return std::string(kHud) + path;
}

// Stage 2 (the first with the boss) at S, so a catch costs a grade and nothing more, with `skill` in
// the first slot only; played from the count-down with the player up beside his chair.
void StandUpWith(ScenarioHarness& h, int32_t skill) {
    h.StartGame([&](game::UserInfo& info) {
        info.StageID = 2;
        info.Review = eReview::S;
        info.SlotList = {skill, 0, 0};
    });
    ASSERT_TRUE(UITestDriver::IsShown(Hud("Button_Skill0")));
    ASSERT_FALSE(UITestDriver::IsShown(Hud("Button_Skill1")));
    ASSERT_TRUE(h.StartCountDown());
    ASSERT_TRUE(UITestDriver::Click(Hud("Button_Attack")));
    h.Step();
    ASSERT_EQ(h.Player()->state, PlayerState::Idle);
}

TEST(HudScenarioTest, TheBananaButtonPlacesATrapTheBossTumblesOverUntilItsUsesAreGone) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(StandUpWith(h, kBanana));
    EXPECT_EQ(h.Label(Hud("Button_Skill0/Label_LimitCount")), "2");
    EXPECT_EQ(UITestDriver::Find(Hud("Button_Skill0"))->GetComponent<engine::Sprite>()->spriteName,
              "Button_Skill_Banana");

    ASSERT_TRUE(UITestDriver::Click(Hud("Button_Skill0")));
    engine::Entity* banana = engine::Entity::Find("SkillBanana");
    ASSERT_NE(banana, nullptr);
    engine::Ref<engine::Entity> placed(banana);
    EXPECT_LT(engine::Vec3::Distance(banana->transform()->position(), h.Player()->transform()->position()),
              0.01f);
    EXPECT_EQ(h.Label(Hud("Button_Skill0/Label_LimitCount")), "1");
    EXPECT_EQ(h.SoundCount("SkillBanana"), 1);

    // He comes for the player standing on it and goes down on the way.
    game::EnemyFSM* boss = h.Boss();
    ASSERT_TRUE(h.StepUntil([&] { return boss->state == BossState::Tumble; }, 12));
    EXPECT_NE(h.Player()->state, PlayerState::Die);
    ASSERT_TRUE(h.StepUntil([&] { return !placed; }, 10)) << "the banana stays after the fall";

    // The second use, then nothing: no object, no sound, the count stays at 0.
    ASSERT_TRUE(h.WaitUntilPlayerFree(5));
    ASSERT_TRUE(UITestDriver::Click(Hud("Button_Skill0")));
    EXPECT_EQ(h.Label(Hud("Button_Skill0/Label_LimitCount")), "0");
    h.Step();
    ASSERT_TRUE(h.WaitUntilPlayerFree(5));
    UITestDriver::Click(Hud("Button_Skill0"));
    EXPECT_EQ(h.Label(Hud("Button_Skill0/Label_LimitCount")), "0");
    EXPECT_EQ(h.SoundCount("SkillBanana"), 2);
    ExpectNoProblems(h);
}

// The shield, clicked while the boss's throw is on its way, takes the projectile harmlessly; a second
// click while it holds is refused without sound or use.
TEST(HudScenarioTest, TheShieldButtonMakesAProjectileHarmless) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(StandUpWith(h, kShield));
    game::EnemyFSM* boss = h.Boss();
    // Slow, so he throws before he can catch the player.
    boss->enemySpeed = 0.3f;
    boss->aiPath->maxSpeed = 0.3f;
    ASSERT_TRUE(h.StepUntil([&] { return !h.Projectiles().empty(); }, 12));
    ASSERT_TRUE(UITestDriver::Click(Hud("Button_Skill0")));
    EXPECT_TRUE(h.Player()->IsSkillShield);
    EXPECT_EQ(h.SoundCount("SkillShield"), 1);
    EXPECT_EQ(h.Label(Hud("Button_Skill0/Label_LimitCount")), "1");
    UITestDriver::Click(Hud("Button_Skill0"));
    EXPECT_EQ(h.SoundCount("SkillShield"), 1);
    EXPECT_EQ(h.Label(Hud("Button_Skill0/Label_LimitCount")), "1");

    engine::Ref<engine::Entity> thrown(h.Projectiles().front());
    ASSERT_TRUE(h.StepUntil([&] { return !thrown; }, 6));
    EXPECT_NE(h.Player()->state, PlayerState::Die);
    EXPECT_EQ(h.Profile().Review, eReview::S);
    EXPECT_EQ(h.SoundCount("EndThrow"), 0);
    ExpectNoProblems(h);
}

// The count-down shows 3, 2, 1 in turn, then the clock runs.
TEST(HudScenarioTest, TheCountDownShowsEachSecond) {
    ScenarioHarness h;
    h.StartGame();
    game::UIWindowManager* manager = game::UIWindowManager::Get();
    manager->CloseWindow(eUIWindowType::UILobby);
    manager->ShowWindow(eUIWindowType::UICount);
    std::vector<std::string> seen;
    while (!h.Manager()->IsTimer && seen.size() < 10) {
        const std::string digit = h.Label("ScreenRoot/Camera/UICount/Panel/Label_Count");
        if (seen.empty() || seen.back() != digit) seen.push_back(digit);
        h.Step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UICount));
}

// Every trap skill is placed at the player's feet with the banana sound; every active skill starts on
// the player with its own sound and is refused while it runs.
TEST(HudScenarioTest, EachSkillKindIsPlacedOrStartedWithItsSound) {
    struct Case {
        int32_t skill;
        const char* placed;  // object name of a trap, or null for an active skill
        const char* sound;
        bool (*running)(const game::PlayerFSM&);
    };
    for (const Case& c :
         {Case{1, "SkillBanana", "SkillBanana", nullptr}, Case{6, "SkillMonillness", "Monillness", nullptr},
          Case{7, "SkillDadJoke", "DadJoke", nullptr},
          Case{2, nullptr, "SkillShield", [](const game::PlayerFSM& p) { return p.IsSkillShield; }},
          Case{3, nullptr, "SkillSpoon", [](const game::PlayerFSM& p) { return p.IsSkillSpoon; }},
          Case{4, nullptr, "SkillSpeed", [](const game::PlayerFSM& p) { return p.IsSkillSpeedUp; }},
          Case{5, nullptr, "SkillCritical", [](const game::PlayerFSM& p) { return p.IsSkillCritical; }}}) {
        SCOPED_TRACE(c.skill);
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = 1;
            info.SlotList = {0, c.skill, 0};
        });
        EXPECT_FALSE(UITestDriver::IsShown(Hud("Button_Skill0")));
        ASSERT_TRUE(h.StartCountDown());
        const std::string count = h.Label(Hud("Button_Skill1/Label_LimitCount"));
        ASSERT_TRUE(UITestDriver::Click(Hud("Button_Skill1")));
        EXPECT_EQ(h.SoundCount(c.sound), 1);
        EXPECT_EQ(std::stoi(h.Label(Hud("Button_Skill1/Label_LimitCount"))), std::stoi(count) - 1);
        if (c.placed) {
            engine::Entity* trap = engine::Entity::Find(c.placed);
            ASSERT_NE(trap, nullptr);
            EXPECT_LT(
                engine::Vec3::Distance(trap->transform()->position(), h.Player()->transform()->position()),
                0.01f);
        } else {
            EXPECT_TRUE(c.running(*h.Player()));
            // Refused while it runs: no sound, no use.
            UITestDriver::Click(Hud("Button_Skill1"));
            EXPECT_EQ(h.SoundCount(c.sound), 1);
            EXPECT_EQ(std::stoi(h.Label(Hud("Button_Skill1/Label_LimitCount"))), std::stoi(count) - 1);
        }
        ExpectNoProblems(h);
    }
}

// The frame-rate display, shown and hidden with F3: the mean rate of its interval, green at the 60
// frames a second of a headless run.
TEST(HudScenarioTest, TheFrameRateDisplayShowsWithF3AndColoursItsRate) {
    ScenarioHarness h;
    h.StartGame();
    const char* label = "ScreenRoot/Camera/UIFPS/Label";
    EXPECT_FALSE(UITestDriver::IsShown(label));
    h.HoldKey(engine::KeyCode::F3);
    h.Step();
    h.ReleaseKey(engine::KeyCode::F3);
    h.Step();
    ASSERT_TRUE(UITestDriver::IsShown(label));
    h.StepSeconds(1.2f);
    EXPECT_EQ(h.Label(label), "FPS : 60.00");
    auto* fps = engine::FindFirst<game::UIFPS>();
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->HasFPS());
    EXPECT_EQ(UITestDriver::Find(label)->GetComponent<engine::Label>()->color, engine::Color(0, 1, 0, 1));
    h.HoldKey(engine::KeyCode::F3);
    h.Step();
    h.ReleaseKey(engine::KeyCode::F3);
    h.Step();
    EXPECT_FALSE(UITestDriver::IsShown(label));
}

void ReleaseBackKey(ScenarioHarness& h) {
    h.HoldKey(engine::KeyCode::Escape);
    h.Step();
    h.ReleaseKey(engine::KeyCode::Escape);
    h.Step();
}

// The back key pauses a running stage and resumes it through the count-down; the pause window's lobby
// keeps the stage paused until the lobby's count-down, with the time that was left.
TEST(HudScenarioTest, TheBackKeyPausesAndResumesThroughTheCountDown) {
    ScenarioHarness h;
    h.StartGame();
    ASSERT_TRUE(h.StartCountDown());
    h.StepSeconds(2);
    ReleaseBackKey(h);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIPause));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(h.Manager()->IsTimer);
    const float left = h.Manager()->TimeLimit;
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(h.Manager()->TimeLimit, left);

    ReleaseBackKey(h);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIPause));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UICount));
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 5));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(h.Manager()->TimeLimit, left, 0.05f);

    ASSERT_TRUE(UITestDriver::Click(Hud("Button_Pause")));
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIPause/Panel/Button_Lobby"));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ExpectNoProblems(h);
}

// With no stage running and nothing up, the back key asks to quit; OK saves the profile first.
TEST(HudScenarioTest, TheBackKeyInTheLobbyAsksToQuitAndSavesFirst) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.Cash = 4321; });
    engine::Application::ResetQuit();
    ReleaseBackKey(h);
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIWindowMessage));
    // The question is a popup: the back key again answers Cancel.
    ReleaseBackKey(h);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    EXPECT_FALSE(engine::Application::quitRequested());
    ReleaseBackKey(h);
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIWindowMessage/Panel/Button_OK"));
    EXPECT_TRUE(engine::Application::quitRequested());
    game::UserInfo stored;
    std::string error;
    ASSERT_TRUE(
        game::User::ReadProfileText(engine::Preferences::GetString("UserData"), stored, error, nullptr));
    EXPECT_EQ(stored.Cash, 4321);
    engine::Application::ResetQuit();
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
