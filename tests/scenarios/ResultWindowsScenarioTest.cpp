// The stage-result windows on the shipped content, played by clicking their buttons: the review going
// up by a clear and by a rewarded video, the continue after a game over, the restart and its question.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "game/data/STRING.h"
#include "game/data/SkillDataAccess.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/GlobalType.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "harness/ScenarioHarness.h"
#include "platform/ads/AdPlayback.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eReview;
using game::eUIWindowType;
using PlayerState = game::PlayerFSM::State;

constexpr const char* kClear = "ScreenRoot/Camera/UIClear/Panel/";
constexpr const char* kGameOver = "ScreenRoot/Camera/UIGameOver/Panel/";
constexpr const char* kMessage = "ScreenRoot/Camera/UIWindowMessage/Panel/";
constexpr const char* kAdSkip = "AdLayer/Camera/Panel/Button_Skip";
constexpr int32_t kNoAdItem = 1;  // ITEM_NO_AD in the item table

std::string At(const char* window, const char* path) {
    return std::string(window) + path;
}

bool AdOnScreen() {
    return UITestDriver::IsShown("AdLayer/Camera/Panel");
}

// Ends the stage at once with `salary` won: the judgement, not the play, is under test here.
void EndStage(ScenarioHarness& h, int64_t salary) {
    ASSERT_TRUE(h.StartCountDown());
    h.Player()->salary = salary;
    h.Manager()->TimeLimit = 0.5f;
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 5));
}

// Stage 2 raises the review when cleared. No interstitial (ITEM_NO_AD), so only the windows under test
// come up; the results window's video is offered all the same.
void ClearStage2(ScenarioHarness& h, eReview review) {
    h.StartGame([&](game::UserInfo& info) {
        info.StageID = 2;
        info.Review = review;
        info.ItemList = {kNoAdItem};
    });
    EndStage(h, game::STAGEDATA::GetData(2)->Qualify);
}

// Clicks the results window's video button and waits for the ad on the screen.
void StartRewardedVideo(ScenarioHarness& h) {
    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Ad")));
    ASSERT_TRUE(h.StepUntil(AdOnScreen, 1)) << "no ad came up";
}

TEST(ResultWindowsScenarioTest, ARisingGradeShowsTheRankUpThenTheVideoRewardOnTop) {
    ScenarioHarness h;
    ClearStage2(h, eReview::C);
    // The clear itself: C to B, with its notice for two seconds.
    EXPECT_EQ(h.Profile().Review, eReview::B);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIRankUp));
    EXPECT_EQ(h.Label("ScreenRoot/Camera/UIRankUp/Panel/Label_Before"), "C");
    EXPECT_EQ(h.Label("ScreenRoot/Camera/UIRankUp/Panel/Label_After"), "B");
    EXPECT_EQ(h.SoundCount("RankUp"), 1);
    EXPECT_EQ(h.SoundCount("StageClear"), 1);
    h.StepSeconds(2.1f);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIRankUp));

    // The video watched to its end: B to A and the bonus, with the reward notice.
    const int64_t money = h.Profile().GameMoney;
    ASSERT_NO_FATAL_FAILURE(StartRewardedVideo(h));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIRankUpReward));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIRankUpReward); }, 12));
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(h.Profile().Review, eReview::A);
    EXPECT_EQ(h.Profile().GameMoney, money + game::GlobalType::AdRewardMoney);
    EXPECT_EQ(h.Label("ScreenRoot/Camera/UIRankUpReward/Panel/Label_Before"), "B");
    EXPECT_EQ(h.Label("ScreenRoot/Camera/UIRankUpReward/Panel/Label_After"), "A");
    EXPECT_EQ(h.SoundCount("RankUpReward"), 1);
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIRankUpReward/Panel/Button_Close"));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIRankUpReward));
    ExpectNoProblems(h);
}

// A video closed early earns nothing; one watched to the end earns once, however long one waits; at S
// the button gives up.
TEST(ResultWindowsScenarioTest, TheVideoPaysOnlyWhenWatchedToTheEndAndOnlyOnce) {
    ScenarioHarness h;
    ClearStage2(h, eReview::B);  // the clear makes it A
    h.StepSeconds(2.1f);
    const int64_t money = h.Profile().GameMoney;

    ASSERT_NO_FATAL_FAILURE(StartRewardedVideo(h));
    // The game stands still under the ad.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    h.StepSeconds(1);
    ASSERT_TRUE(UITestDriver::Click(kAdSkip));
    h.StepSeconds(8);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(h.Profile().Review, eReview::A);
    EXPECT_EQ(h.Profile().GameMoney, money);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIRankUpReward));

    ASSERT_NO_FATAL_FAILURE(StartRewardedVideo(h));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIRankUpReward); }, 12));
    h.StepSeconds(10);
    EXPECT_EQ(h.Profile().Review, eReview::S);
    EXPECT_EQ(h.Profile().GameMoney, money + game::GlobalType::AdRewardMoney);
    EXPECT_EQ(h.SoundCount("RankUpReward"), 1);

    // At S the button is off and gray, and a click asks for no ad.
    auto* ad = UITestDriver::Find(At(kClear, "Button_Ad"));
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->GetComponent<engine::Button>()->clickable);
    EXPECT_TRUE(ad->GetComponent<engine::Sprite>()->isGray);
    UITestDriver::Click(At(kClear, "Button_Ad"));
    h.StepSeconds(1);
    EXPECT_FALSE(AdOnScreen());
    ExpectNoProblems(h);
}

// Stage 2 at D: standing up beside his chair, the boss catches him and the run is at F.
void GameOverOnStage2(ScenarioHarness& h, std::vector<int32_t> items = {}, int32_t continuesUsed = 0) {
    h.StartGame([&](game::UserInfo& info) {
        info.StageID = 2;
        info.Review = eReview::D;
        info.ItemList = items;
        info.ADCount = continuesUsed;
    });
    ASSERT_TRUE(h.StartCountDown());
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Attack"));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIGameOver); }, 15));
    ASSERT_EQ(h.Player()->state, PlayerState::Die);
    ASSERT_EQ(h.Profile().Review, eReview::F);
}

// The continue resumes the same stage with the time that was left, through a video watched to its end
// or, with ITEM_NO_AD, at once; the review starts again at D, or C with the elite card.
TEST(ResultWindowsScenarioTest, AContinueResumesTheSameStageWithItsClock) {
    struct Case {
        const char* name;
        std::vector<int32_t> items;
        bool video;
        eReview review;
    };
    for (const Case& c :
         {Case{"video", {}, true, eReview::D}, Case{"no ads owned", {kNoAdItem}, false, eReview::D},
          Case{"elite card", {2}, true, eReview::C}}) {
        SCOPED_TRACE(c.name);
        ScenarioHarness h;
        ASSERT_NO_FATAL_FAILURE(GameOverOnStage2(h, c.items));
        const float left = h.Manager()->TimeLimit;
        game::GameManager* manager = h.Manager();
        EXPECT_NE(h.Label(At(kGameOver, "Button_Replay/Label_AdCount")).find("(10)"), std::string::npos);

        ASSERT_TRUE(UITestDriver::Click(At(kGameOver, "Button_Replay")));
        if (c.video) {
            ASSERT_TRUE(h.StepUntil(AdOnScreen, 1));
            // Nothing resumes before the video has played to its end.
            EXPECT_TRUE(h.IsShown(eUIWindowType::UIGameOver));
        }
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UICount); }, 12));
        EXPECT_FALSE(h.IsShown(eUIWindowType::UIGameOver));
        EXPECT_NE(h.Player()->state, PlayerState::Die);
        EXPECT_EQ(h.Profile().Review, c.review);
        EXPECT_EQ(h.Profile().ADCount, 1);
        EXPECT_EQ(h.Profile().StageID, 2);
        EXPECT_EQ(h.Manager(), manager);  // the same stage, not a new scene
        EXPECT_FLOAT_EQ(h.Manager()->TimeLimit, left);
        ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 5));
        EXPECT_NEAR(h.Manager()->TimeLimit, left, 0.1f);
        ExpectNoProblems(h);
    }
}

// With all ten continues used there is no continue, and the lobby button starts over without asking.
TEST(ResultWindowsScenarioTest, AfterTenContinuesTheLobbyButtonRestartsAtOnce) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(GameOverOnStage2(h, {}, 10));
    EXPECT_FALSE(UITestDriver::IsShown(At(kGameOver, "Button_Replay")));
    ASSERT_TRUE(UITestDriver::Click(At(kGameOver, "Button_Lobby")));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    h.Step(2);
    EXPECT_EQ(h.Profile().StageID, 1);
    EXPECT_EQ(h.Profile().ADCount, 0);
    ExpectNoProblems(h);
}

// The lobby button of the game over asks first; Cancel keeps the run, OK starts it over on stage 1 in a
// fresh game scene.
TEST(ResultWindowsScenarioTest, TheLobbyButtonAsksThenRestartsTheRunInAFreshStage) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 4;
        info.Review = eReview::D;
        info.ADCount = 3;
        info.TotalSalary = 5000000;
    });
    ASSERT_TRUE(h.StartCountDown());
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Attack"));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIGameOver); }, 15));
    const game::GameManager* played = h.Manager();

    ASSERT_TRUE(UITestDriver::Click(At(kGameOver, "Button_Lobby")));
    h.Step();
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIWindowMessage));
    ASSERT_TRUE(UITestDriver::Click(At(kMessage, "Button_Cancel")));
    h.Step();
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIGameOver));
    EXPECT_EQ(h.Profile().StageID, 4);
    EXPECT_EQ(h.Profile().ADCount, 3);

    ASSERT_TRUE(UITestDriver::Click(At(kGameOver, "Button_Lobby")));
    h.Step();
    ASSERT_TRUE(UITestDriver::Click(At(kMessage, "Button_OK")));
    h.Step(2);
    EXPECT_EQ(h.Profile().StageID, 1);
    EXPECT_EQ(h.Profile().ADCount, 0);
    EXPECT_EQ(h.Profile().TotalSalary, 0);
    ASSERT_NE(h.Manager(), nullptr);
    EXPECT_NE(h.Manager(), played);
    EXPECT_EQ(h.Manager()->stage->Info.Index, 1);
    EXPECT_FLOAT_EQ(h.Manager()->TimeLimit, h.Manager()->stage->Info.TimeLimit);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIGameOver));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_EQ(h.Player()->state, PlayerState::Sitdown);
    ExpectNoProblems(h);
}

// The all-clear grants the first of the coworkers 3, 4 and 5 not owned and starts the run over; the
// restart waits for the reward to be collected. With all three owned there is nothing to collect.
TEST(ResultWindowsScenarioTest, TheAllClearGrantsTheNextCoworkerBeforeTheRestart) {
    struct Case {
        std::vector<int32_t> owned;
        int32_t granted;  // 0: none
    };
    for (const Case& c : {Case{{1}, 3}, Case{{1, 3, 4}, 5}, Case{{1, 3, 4, 5}, 0}}) {
        SCOPED_TRACE(c.granted);
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = game::GlobalType::LastStage;
            info.CharList = c.owned;
            info.ItemList = {kNoAdItem};
        });
        ASSERT_TRUE(h.StartCountDown());
        h.Player()->salary = game::STAGEDATA::GetData(game::GlobalType::LastStage)->Qualify;
        h.Manager()->TimeLimit = 0.5f;
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIAllClear); }, 5));
        EXPECT_EQ(h.SoundCount("AllClear"), 1);
        const auto& chars = h.Profile().CharList;
        const char* reward = "ScreenRoot/Camera/UIAllClear/Panel/Button_Reward";
        const char* restart = "ScreenRoot/Camera/UIAllClear/Panel/Button_Restart";
        if (c.granted) {
            EXPECT_NE(std::find(chars.begin(), chars.end(), c.granted), chars.end());
            EXPECT_EQ(chars.size(), c.owned.size() + 1);
            EXPECT_EQ(h.Profile().StageID, 1);
            // Restart first: the notice to collect, and nothing else.
            ASSERT_TRUE(UITestDriver::Click(restart));
            h.Step();
            EXPECT_TRUE(h.IsShown(eUIWindowType::UIInform));
            EXPECT_TRUE(h.IsShown(eUIWindowType::UIAllClear));
            ASSERT_TRUE(UITestDriver::Click(reward));
            EXPECT_TRUE(h.IsShown(eUIWindowType::UIReward));
            EXPECT_EQ(h.SoundCount("Reward"), 1);
            EXPECT_FALSE(UITestDriver::IsShown(reward));
            ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIReward/Panel/Button_Close"));
        } else {
            EXPECT_EQ(chars.size(), c.owned.size());
            EXPECT_FALSE(UITestDriver::IsShown(reward));
        }
        const game::GameManager* played = h.Manager();
        ASSERT_TRUE(UITestDriver::Click(restart));
        h.Step(2);
        EXPECT_NE(h.Manager(), played);
        EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
        ExpectNoProblems(h);
    }
}

// A revenge event completed in a passed stage is offered on the results window, where its button
// toggles it; a failed stage loses it.
TEST(ResultWindowsScenarioTest, TheEventButtonTogglesTheRevengeStageAndAFailLosesIt) {
    for (bool passed : {true, false}) {
        SCOPED_TRACE(passed);
        ScenarioHarness h;
        h.StartGame([](game::UserInfo& info) {
            info.StageID = 3;
            info.ItemList = {kNoAdItem};
        });
        // As the last highlighted desk leaves it.
        game::User::INSTANCE()->EventType = game::eEventType::Revenge;
        const int64_t qualify = game::STAGEDATA::GetData(3)->Qualify;
        ASSERT_NO_FATAL_FAILURE(EndStage(h, passed ? qualify : qualify - 1));
        const std::string button = At(kClear, "Button_Event");
        if (!passed) {
            EXPECT_EQ(game::User::INSTANCE()->EventType, game::eEventType::None);
            EXPECT_FALSE(UITestDriver::IsShown(button));
            EXPECT_EQ(h.SoundCount("QualifyFail"), 1);
            continue;
        }
        ASSERT_TRUE(UITestDriver::IsShown(button));
        EXPECT_TRUE(UITestDriver::IsShown(button + "/Checkbox"));
        ASSERT_TRUE(UITestDriver::Click(button));
        EXPECT_EQ(game::User::INSTANCE()->EventType, game::eEventType::None);
        EXPECT_FALSE(UITestDriver::IsShown(button + "/Checkbox"));
        ASSERT_TRUE(UITestDriver::Click(button));
        EXPECT_EQ(game::User::INSTANCE()->EventType, game::eEventType::Revenge);
        EXPECT_TRUE(UITestDriver::IsShown(button + "/Checkbox"));
        // The next game scene plays the event stage.
        ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Play")));
        h.Step(2);
        EXPECT_TRUE(h.Manager()->IsEventStage);
        ExpectNoProblems(h);
    }
}

// A missed target reads as one: the red banner and its sound, never the clear's title or the record
// badge, though the run has raised its record; a met target the other way round.
TEST(ResultWindowsScenarioTest, AMissedTargetShowsTheFailBannerAndAMetOneTheClearBanner) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.ItemList = {kNoAdItem}; });
    struct Case {
        const char* what;
        bool met;
    };
    for (const Case& c :
         {Case{"stage 1 met", true}, Case{"stage 2 missed", false}, Case{"stage 2 met", true}}) {
        SCOPED_TRACE(c.what);
        const int32_t stage = h.Profile().StageID;
        const int clears = h.SoundCount("StageClear"), fails = h.SoundCount("QualifyFail");
        const int64_t qualify = game::STAGEDATA::GetData(stage)->Qualify;
        // The flag stays up for the rest of a run once its total passed the best.
        game::User::INSTANCE()->IsNewRecord = true;
        ASSERT_NO_FATAL_FAILURE(EndStage(h, c.met ? qualify : qualify - 1));
        h.Step(30);
        EXPECT_EQ(UITestDriver::IsShown(At(kClear, "Effect_Clear/Banner/Label_Title")), c.met);
        EXPECT_EQ(UITestDriver::IsShown(At(kClear, "Effect_Fail/Banner/Label_Title")), !c.met);
        EXPECT_EQ(UITestDriver::IsShown(At(kClear, "Effect_Fail/Seal")), !c.met);
        EXPECT_EQ(h.SoundCount("StageClear") - clears, c.met ? 1 : 0);
        EXPECT_EQ(h.SoundCount("QualifyFail") - fails, c.met ? 0 : 1);
        EXPECT_EQ(UITestDriver::IsShown(At(kClear, "Sprite_New")), c.met);
        ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Play")));
        h.Step(2);
    }
    ExpectNoProblems(h);
}

// The result names what its clear opened, once: stage 1's clear the shield skill and the second floor,
// the same line again after a visit to the shop, nothing after a miss, and stage 2's clear only what
// stage 3 brings.
TEST(ResultWindowsScenarioTest, AClearNamesTheSkillAndFloorItOpenedOnce) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.ItemList = {kNoAdItem}; });
    const auto skillsOf = [](int32_t stage) {
        std::vector<std::string> names;
        for (const game::SkillData* row : game::SKILLDATA::GetTable()->DataList())
            if (row->UnlockStage == stage) names.push_back(game::STRING::GET(row->Name, "{0}"));
        return names;
    };
    const auto floorOf = [](int32_t stage) {
        return game::STRING::GET(game::STAGEDATA::GetData(stage)->Name, "{0}");
    };
    const std::string unlock = At(kClear, "Label_Unlock");
    const auto line = [&] { return UITestDriver::Find(unlock)->GetComponent<engine::Label>()->text; };
    ASSERT_FALSE(skillsOf(2).empty());

    ASSERT_NO_FATAL_FAILURE(EndStage(h, game::STAGEDATA::GetData(1)->Qualify));
    h.Step(30);
    ASSERT_TRUE(UITestDriver::IsShown(unlock));
    const std::string first = line();
    for (const std::string& skill : skillsOf(2)) EXPECT_NE(first.find(skill), std::string::npos) << first;
    EXPECT_NE(first.find(floorOf(2)), std::string::npos) << first;
    EXPECT_EQ(first.find(floorOf(1)), std::string::npos) << first;

    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Shop")));
    h.Step(20);
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIShop/Panel/Button_Close"));
    h.Step(20);
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIClear));
    EXPECT_EQ(line(), first);

    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Play")));
    h.Step(2);
    ASSERT_NO_FATAL_FAILURE(EndStage(h, game::STAGEDATA::GetData(2)->Qualify - 1));
    h.Step(30);
    EXPECT_FALSE(UITestDriver::IsShown(unlock));

    ASSERT_TRUE(UITestDriver::Click(At(kClear, "Button_Play")));
    h.Step(2);
    ASSERT_NO_FATAL_FAILURE(EndStage(h, game::STAGEDATA::GetData(2)->Qualify));
    h.Step(30);
    ASSERT_TRUE(UITestDriver::IsShown(unlock));
    for (const std::string& skill : skillsOf(2)) EXPECT_EQ(line().find(skill), std::string::npos) << line();
    for (const std::string& skill : skillsOf(3)) EXPECT_NE(line().find(skill), std::string::npos) << line();
    EXPECT_NE(line().find(floorOf(3)), std::string::npos) << line();
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
