// The platform's own screens over the game on the shipped content: the local leaderboard and
// achievements, an achievement earned signed out, the ads asked for with and without fill, and a stage
// whose record is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITestDriver.h"
#include "game/audio/Music.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/data/StageDataAccess.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServiceIds.h"
#include "game/services/GameServicesManager.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "platform/ads/AdNetworkOptions.h"
#include "platform/gameservices/LocalGameServices.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowType;
using platform::LocalGameServices;

constexpr const char* kClear = "ScreenRoot/Camera/UIClear/Panel/";
constexpr const char* kLayer = "GameServicesLayer/Camera/Panel/";
constexpr int32_t kNoAdItem = 1;

std::string At(const char* window, const char* path) {
    return std::string(window) + path;
}

// A game-services platform of the test's own, so scores and achievements of other tests stay out.
class OwnServices {
public:
    explicit OwnServices(LocalGameServices::Options options = {}) {
        auto services = LocalGameServices::InMemory(options);
        local = services.get();
        game::GameServicesManager::SetPlatform(std::move(services));
    }
    ~OwnServices() { game::GameServicesManager::SetPlatform(nullptr); }
    LocalGameServices* local;
};

void ReleaseBackKey(ScenarioHarness& h) {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    h.Step();
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    h.Step();
}

// Stage 1 cleared with its qualifying amount, without an interstitial.
void ClearStage1(ScenarioHarness& h, int64_t totalBefore) {
    h.StartGame([&](game::UserInfo& info) {
        info.StageID = 1;
        info.TotalSalary = totalBefore;
        info.MaxSalary = totalBefore;
        info.ItemList = {kNoAdItem};
    });
    ASSERT_TRUE(h.StartCountDown());
    const int64_t qualify = game::STAGEDATA::GetData(1)->Qualify;
    // Won the way play wins it, through the profile owner, so the new best is a record.
    h.Player()->salary = qualify;
    game::User::INSTANCE()->AddTotalSalary(qualify);
    h.Manager()->TimeLimit = 0.5f;
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 5));
}

TEST(PlatformScreensScenarioTest, TheLeaderboardListsTheTotalSalaryAfterAClearAndTheBackKeyClosesIt) {
    OwnServices services;
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(ClearStage1(h, 4'000'000));
    const int64_t total = h.Profile().TotalSalary;
    h.Step(3);  // the score report arrives

    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Rank")));
    EXPECT_EQ(h.SoundCount("Click"), 1);
    h.Step(2);
    ASSERT_TRUE(UITestDriver::IsShown(kLayer));
    EXPECT_EQ(UITestDriver::LabelText(At(kLayer, "Label_Title")), "Total Salary Ranking");
    const std::string row = UITestDriver::LabelText(At(kLayer, "Rows/Row0"));
    EXPECT_NE(row.find("#1"), std::string::npos) << row;
    EXPECT_NE(row.find("4,750,000"), std::string::npos) << row;
    EXPECT_NE(row.find("(you)"), std::string::npos) << row;
    EXPECT_EQ(total, 4'750'000);

    // The back key closes the screen and nothing else: no quit question from the game below.
    ReleaseBackKey(h);
    EXPECT_FALSE(UITestDriver::IsShown(kLayer));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIClear));
    // Then it is the clear window's: its lobby action, never a question from below.
    ReleaseBackKey(h);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    h.Step(3);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    ExpectNoProblems(h);
}

TEST(PlatformScreensScenarioTest, SignedOutTheLeaderboardAsksToSignInThenShowsTheScores) {
    LocalGameServices::Options options;
    options.refuseSignIn = true;
    OwnServices services(options);
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(ClearStage1(h, 0));
    ASSERT_FALSE(game::GameServicesManager::IsLogin());
    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Rank")));
    h.Step(3);
    ASSERT_TRUE(UITestDriver::IsShown(At(kLayer, "Rows/Button_SignIn")));
    EXPECT_FALSE(UITestDriver::IsShown(At(kLayer, "Rows/Row0")));

    services.local->options().refuseSignIn = false;
    ASSERT_TRUE(UITestDriver::Click(At(kLayer, "Rows/Button_SignIn")));
    ASSERT_TRUE(h.StepUntil([] { return game::GameServicesManager::IsLogin(); }, 1));
    h.Step(2);
    EXPECT_FALSE(UITestDriver::IsShown(At(kLayer, "Rows/Button_SignIn")));
    ASSERT_TRUE(UITestDriver::IsShown(At(kLayer, "Rows/Label_Empty")) ||
                UITestDriver::IsShown(At(kLayer, "Rows/Row0")));
    ExpectNoProblems(h);
}

// Earned while signed out, the stage-1 achievement is in the profile but not on the platform; the
// sign-in that the mission button starts reports it, and the achievements screen shows it unlocked.
TEST(PlatformScreensScenarioTest, AnAchievementEarnedSignedOutIsUnlockedAfterSigningIn) {
    LocalGameServices::Options options;
    options.refuseSignIn = true;
    OwnServices services(options);
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(ClearStage1(h, 0));
    h.Step(3);
    ASSERT_FALSE(h.Profile().AchievementList.empty());
    auto unlocked = [&] {
        for (const auto& a : services.local->Achievements())
            if (a.achievementId == "achievement_stage_01" && a.unlocked) return true;
        return false;
    };
    EXPECT_FALSE(unlocked());

    services.local->options().refuseSignIn = false;
    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Mission")));
    ASSERT_TRUE(h.StepUntil(unlocked, 2));
    h.Step(2);
    ASSERT_TRUE(UITestDriver::IsShown(kLayer));
    EXPECT_EQ(UITestDriver::LabelText(At(kLayer, "Label_Title")), "Achievements");
    const std::string first = UITestDriver::LabelText(At(kLayer, "Rows/Row0"));
    EXPECT_NE(first.find("Floor 1 Conquered"), std::string::npos) << first;
    EXPECT_NE(first.find("Unlocked 20"), std::string::npos) << first;
    const std::string second = UITestDriver::LabelText(At(kLayer, "Rows/Row1"));
    EXPECT_NE(second.find("Locked"), std::string::npos) << second;
    EXPECT_EQ(UITestDriver::LabelText(At(kLayer, "Rows/Row0_Desc")), "Reach the target salary on floor 1.");
    ReleaseBackKey(h);
    EXPECT_FALSE(UITestDriver::IsShown(kLayer));
    ExpectNoProblems(h);
}

// Without fill (--no-ads) the video button answers with the notice and shows nothing; with or without
// ads the game's own random draws stay the same.
TEST(PlatformScreensScenarioTest, AdsWithoutFillShowNothingAndNeverChangeTheGamesDraws) {
    uint64_t draws[2] = {};
    for (int fill : {100, 0}) {
        SCOPED_TRACE(fill);
        platform::AdNetworkOptions::Defaults().fillRate = fill;
        {
            ScenarioHarness h;
            h.StartGame([](game::UserInfo& info) {
                info.StageID = 2;
                info.ItemList = {kNoAdItem};
            });
            ASSERT_TRUE(h.StartCountDown());
            h.Player()->salary = game::STAGEDATA::GetData(2)->Qualify;
            h.Manager()->TimeLimit = 0.5f;
            ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 5));
            h.StepSeconds(2.5f);
            ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Ad")));
            h.Step(2);
            EXPECT_EQ(UITestDriver::IsShown("AdLayer/Camera/Panel"), fill > 0);
            EXPECT_EQ(h.IsShown(eUIWindowType::UIInform), fill == 0);
            h.StepSeconds(10);
            draws[fill == 0] = engine::Random::NextU64();
            ExpectNoProblems(h);
        }
        platform::AdNetworkOptions::Defaults().fillRate = 100;
    }
    EXPECT_EQ(draws[0], draws[1]);
}

// A profile whose stage has no record: an error notice over the lobby, and the empty stage that runs
// out never counts as a clear.
TEST(PlatformScreensScenarioTest, AMissingStageRecordNeverCountsAsAClear) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 42;
        info.TotalSalary = 1234;
    });
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIWindowMessage));
    EXPECT_EQ(UITestDriver::LabelText("ScreenRoot/Camera/UIWindowMessage/Panel/Label_Msg"),
              game::STRING::GET("text_ui_msg_stage_missing", "{0}"));
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIWindowMessage/Panel/Button_OK"));

    ASSERT_TRUE(h.StartCountDown());
    h.StepSeconds(3);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIClear));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIAllClear));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_EQ(h.Profile().StageID, 42);
    EXPECT_EQ(h.Profile().TotalSalary, 1234);
    EXPECT_TRUE(h.Profile().AchievementList.empty());
    const auto problems = h.Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no stage 42"), std::string::npos);
}

// An interstitial over a results window: the game and its music stand still under it, the skip comes
// after three seconds (the back key does nothing before), and both go on when it is skipped.
TEST(PlatformScreensScenarioTest, AnInterstitialPausesTheGameAndIsSkippedAfterThreeSeconds) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(ClearStage1(h, 0));
    h.StepSeconds(1.5f);  // the networks have their ads in stock by now
    game::SoundManager* sound = game::SoundManager::INSTANCE();
    engine::AudioSource* music = sound && sound->m_Music ? sound->m_Music->CurSource() : nullptr;
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());

    game::ShowInterstitial();
    h.Step(2);
    const char* layer = "AdLayer/Camera/Panel";
    ASSERT_TRUE(UITestDriver::IsShown(layer));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(music->isPaused());
    EXPECT_FALSE(UITestDriver::IsShown("AdLayer/Camera/Panel/Button_Skip"));
    ReleaseBackKey(h);
    EXPECT_TRUE(UITestDriver::IsShown(layer));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));

    h.StepSeconds(3);
    ASSERT_TRUE(UITestDriver::IsShown("AdLayer/Camera/Panel/Button_Skip"));
    // The way out says what it does: the caption was once left blank, a bare box.
    engine::Entity* caption = UITestDriver::Find("AdLayer/Camera/Panel/Button_Skip/Label");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<engine::Label>()->text, "Skip");
    ReleaseBackKey(h);
    EXPECT_FALSE(UITestDriver::IsShown(layer));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
