/*
 * Runs GameServicesManager against an in-memory platform, covering sign-in, cloud saves, scores,
 * achievements and the platform's own screens. Start hands the platform over first and then calls
 * Init, which activates it and asks for a sign-in. Answers queue up inside the platform and arrive
 * only as frames run, so the tests step the loop by hand and use pendingCallbacks to see whether a
 * call got that far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/profile/CloudDataManager.h"
#include "game/services/GameServiceIds.h"
#include "game/services/GameServicesManager.h"
#include "game/services/ServicesComponents.h"
#include "platform/gameservices/LocalGameServices.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60;
using Screen = platform::LocalGameServices::ScreenRequest;

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        RegisterServicesComponents();
    }
    void TearDown() override {
        // The platform is set through a static call, so it would carry over into the next test if
        // it were not taken out here.
        GameServicesManager::SetPlatform(nullptr);
        engine::FrameLoop::ResetWorld();
    }

    GameServicesManager* Start(const platform::LocalGameServices::Options& options = {}) {
        auto local = platform::LocalGameServices::InMemory(options);
        // The raw pointer has to be taken before the move, which leaves local empty; the tests use
        // it to look inside a platform they no longer own.
        services = local.get();
        GameServicesManager::SetPlatform(std::move(local));
        GameServicesManager* manager = GameServicesManager::INSTANCE();
        EXPECT_NE(manager, nullptr);
        if (manager) manager->Init();
        return manager;
    }

    engine::FrameLoop loop;
    platform::LocalGameServices* services = nullptr;
};

TEST_F(GameServicesTest, TemplateCarriesTheCloudManager) {
    GameServicesManager* manager = GameServicesManager::INSTANCE();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->entity()->name, "GameServicesManager");
    CloudDataManager* cloud = manager->CDManager();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->entity(), manager->entity());
    EXPECT_EQ(manager->CDManager(), cloud);
}

TEST_F(GameServicesTest, InitActivatesWithSavedGamesAndSignsInOnALaterFrame) {
    GameServicesManager* manager = Start();
    EXPECT_TRUE(services->activated());
    EXPECT_TRUE(services->config().enableSavedGames);
    EXPECT_FALSE(manager->IsLogin());
    loop.Frame(kDt);
    EXPECT_TRUE(manager->IsLogin());

    // Init again (back at the title) activates again and skips the sign-in.
    manager->Init();
    // An empty queue shows that this Init asked for no sign-in, since a request would still be
    // waiting for the next frame.
    EXPECT_EQ(services->pendingCallbacks(), 0u);
    EXPECT_TRUE(manager->IsLogin());
}

TEST_F(GameServicesTest, SignedOutCloudCallsReturnFalseAndNeverCallBack) {
    GameServicesManager* manager = Start({.signedOut = true});
    loop.RunFrames(3, kDt);
    ASSERT_FALSE(manager->IsLogin());
    int completions = 0;
    EXPECT_FALSE(manager->SaveToCloud("text", [&] { ++completions; }));
    EXPECT_FALSE(manager->LoadFromCloud([&](const std::string&) { ++completions; }));
    EXPECT_FALSE(manager->IsProcessing_CD());
    // Looked at before more frames run, because a frame could deliver a queued answer and empty
    // the queue again.
    EXPECT_EQ(services->pendingCallbacks(), 0u) << "a refused request reached the platform";
    loop.RunFrames(10, kDt);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(services->StoredSavedGame("game_save_data").has_value());
}

TEST_F(GameServicesTest, RankAndMissionButtonsSignInAndRequestTheScreenInTheSameStep) {
    GameServicesManager* manager = Start();
    loop.Frame(kDt);
    manager->SignOut();
    ASSERT_FALSE(manager->IsLogin());

    manager->OpenLeaderboard();
    EXPECT_EQ(services->screenRequests().back(),
              (Screen{Screen::Kind::Leaderboard, std::string(GameServiceIds::leaderboard_total_salary)}));
    // The one waiting callback is the sign-in, so the screen was requested without waiting for its
    // answer.
    EXPECT_EQ(services->pendingCallbacks(), 1u) << "no sign-in was started";
    loop.Frame(kDt);
    EXPECT_TRUE(manager->IsLogin());

    manager->OpenAchievements();  // signed in: no second sign-in
    EXPECT_EQ(services->screenRequests().back(), (Screen{Screen::Kind::Achievements, ""}));
    EXPECT_EQ(services->pendingCallbacks(), 0u);
}

TEST_F(GameServicesTest, ScoresAndAchievementsReachThePlatform) {
    Start();
    loop.Frame(kDt);
    // Five billion does not fit in 32 bits (at most 4,294,967,295 unsigned), so a score narrowed
    // on the way would come back changed.
    GameServicesManager::ReportScore(5'000'000'000, GameServiceIds::leaderboard_total_salary);
    GameServicesManager::ReportProgress(GameServiceIds::achievement_stage_03, 100.0);
    loop.Frame(kDt);
    auto board = services->Leaderboard(std::string(GameServiceIds::leaderboard_total_salary));
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 5'000'000'000);
    auto achievements = services->Achievements();
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].achievementId, GameServiceIds::achievement_stage_03);
    EXPECT_TRUE(achievements[0].unlocked);
}

TEST_F(GameServicesTest, PlatformIsPumpedOncePerFrameEvenWithADuplicateManager) {
    Start({.latencyFrames = 2});
    loop.RunFrames(2, kDt);
    engine::Entity::Create("Duplicate")->AddComponent<GameServicesManager>();
    bool done = false;
    // The answer is due two pumps from now: one pump per frame completes it on the second frame,
    // while a second manager pumping as well would complete it on the first.
    GameServicesManager::Platform().ReportScore(1, "board", [&](bool) { done = true; });
    loop.Frame(kDt);
    EXPECT_FALSE(done) << "pumped twice in one frame";
    loop.Frame(kDt);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace game
