/*
 * Checks that analytics becomes ready on a later frame, that events are written from then on, and
 * that an unavailable platform or unwritable log is handled. The fixture installs a local platform
 * that logs to a per-test folder and keeps a pointer to it, so events go straight to the platform
 * while start-up goes through the game's interface. Completion needs a new frame followed by a
 * dispatch, in that order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/services/AdsComponents.h"
#include "game/services/IAnalytics.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Status = IAnalytics::DependencyStatus;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together give each test its own folder, even when several test
        // processes run at once.
        dir_ = fs::path(DESKRAID_TEST_BINARY_DIR) / "AnalyticsTest" /
               (std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The platform logs into the folder, so it is uninstalled before the folder is deleted.
        InstallAnalytics(nullptr);
        engine::FrameLoop::ResetWorld();
        fs::remove_all(dir_);
    }

    // The stand-in behind the game's interface, installed as the app does; keeps a handle on the
    // platform for the test's own events.
    IAnalytics& Install(platform::AnalyticsPlatform::Options options = {}) {
        // The pointer is taken before ownership moves into the adapter. Installing again replaces
        // the platform, so `platform_` is renewed on each call.
        auto local = std::make_unique<platform::AnalyticsPlatform>(dir_ / "analytics.log", options);
        platform_ = local.get();
        InstallAnalytics(CreateStandInAnalytics(std::move(local)));
        return *Analytics();
    }

    // The title's start-up step and its once-a-frame dispatch.
    void StartAsTheTitleDoes() {
        StartAnalytics(*Analytics(), [this](Status s) {
            status_ = s;
            ++completions_;
        });
    }
    void Frame() {
        // The frame has to advance first, since a dispatch within the starting frame completes
        // nothing.
        loop_.Frame(1.0f / 60);
        Analytics()->DispatchCallbacks();
    }

    std::vector<nlohmann::json> LogLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir_ / "analytics.log");
        // Each line must be a complete JSON value; parse throws on a damaged one, which fails the
        // test.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path dir_;
    engine::FrameLoop loop_;
    platform::AnalyticsPlatform* platform_ = nullptr;
    // Starts as a value other than Available, so seeing Available proves that the callback ran.
    Status status_ = Status::UnavailableOther;
    int completions_ = 0;
};

TEST_F(AnalyticsTest, ReadinessCompletesOnALaterFrameThenCollectionIsOnAndEventsReachTheLog) {
    IAnalytics& analytics = Install();
    StartAsTheTitleDoes();
    analytics.DispatchCallbacks();  // same frame: not yet
    EXPECT_EQ(completions_, 0);
    EXPECT_FALSE(platform_->collectionEnabled());
    // Sent while collection is off and therefore dropped: the log later holds two lines,
    // session_start and stage_clear, and not this one.
    platform_->LogEvent("before_ready");

    Frame();
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(status_, Status::Available);
    EXPECT_TRUE(platform_->collectionEnabled());

    platform_->LogEvent("stage_clear", {{"stage", "3"}});
    Frame();
    EXPECT_EQ(completions_, 1);

    const std::vector<nlohmann::json> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["event"], "stage_clear");
    EXPECT_EQ(lines[1]["params"]["stage"], "3");
    EXPECT_TRUE(lines[1]["time"].is_string());
}

TEST_F(AnalyticsTest, AnUnavailablePlatformLeavesCollectionOffAndWritesNothing) {
    for (Status result : {Status::UnavailableMissing, Status::UnavailableOther}) {
        SCOPED_TRACE(static_cast<int>(result));
        completions_ = 0;
        // Preset to the opposite of what is expected, so a result left over from the previous
        // round cannot pass.
        status_ = Status::Available;
        // The cast carries the number across, so the two enums must keep their values in the same
        // order.
        Install({.checkResult = static_cast<platform::AnalyticsPlatform::DependencyStatus>(result)});
        StartAsTheTitleDoes();
        Frame();
        // A second frame shows that completion is reported once and not repeated.
        Frame();
        EXPECT_EQ(completions_, 1);
        EXPECT_EQ(status_, result);
        EXPECT_FALSE(platform_->collectionEnabled());
        platform_->LogEvent("stage_clear");
        EXPECT_FALSE(fs::exists(dir_ / "analytics.log"));
    }
}

TEST_F(AnalyticsTest, AnUnwritableLogIsReportedOnceWithItsFile) {
    // The parent folder is deliberately not created, so opening the log fails.
    const fs::path file = dir_ / "missing-folder" / "analytics.log";
    platform::AnalyticsPlatform analytics(file);
    engine::LogCapture log;
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("stage_clear");
    EXPECT_TRUE(analytics.collectionEnabled());
    // Enabling collection logs session_start and the call after it logs stage_clear, yet the two
    // failed writes must give a single error.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file.string()));
}

}  // namespace
}  // namespace game
