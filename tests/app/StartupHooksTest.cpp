// A start-up that fails part-way leaves the process as it found it: every process-wide hook a step
// installed is out again, so the next game (or test) in the same process starts clean.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/GameStart.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/LocalClock.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServicesManager.h"
#include "platform/ads/AdNetworkOptions.h"
#include "platform/gameservices/LocalGameServices.h"

namespace {

namespace fs = std::filesystem;

const std::string& ServicesPath() {
    return dynamic_cast<platform::LocalGameServices&>(game::GameServicesManager::Platform()).path();
}

// A sound backend the test can tell from the one put back.
class MarkedAudio : public engine::NullAudioBackend {};

bool PrefsInMemory() {
    return dynamic_cast<engine::MemoryPrefsStore*>(engine::Preferences::Store()) != nullptr;
}

// The window cannot open, after the profile store, the recording's clock, the services, the ad
// networks' defaults, analytics and the scene loader are in: all of them are out when RunGame returns.
TEST(StartupHooks, AWindowThatCannotOpenLeavesNoHookOfTheGameBehind) {
    const fs::path dir = fs::path(DESKRAID_TEST_BINARY_DIR) / "StartupHooksTest" / std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::SceneManager::SetSceneLoader(nullptr);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string before = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);

    app::Options options;
    options.frames = 5;
    options.noAds = true;
    options.dataDir = (dir / "data").string();
    options.record = (dir / "game.replay").string();
    testing::internal::CaptureStderr();
    const int status = app::RunGame(options);
    const std::string message = testing::internal::GetCapturedStderr();
    if (driver)
        setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");

    ASSERT_EQ(status, 1);
    ASSERT_NE(message.find("try --headless"), std::string::npos) << message;
    EXPECT_TRUE(PrefsInMemory()) << "the profile's database is still the preferences store";
    EXPECT_EQ(ServicesPath(), ":memory:") << "the services file is still open";
    EXPECT_EQ(platform::AdNetworkOptions::Defaults().fillRate, 100);
    EXPECT_EQ(game::Analytics(), nullptr);
    EXPECT_FALSE(engine::SceneManager::SceneExists("Title")) << "the scene loader is still installed";
    fs::remove_all(dir);
}

// Each step on its own: what it installs is there while the steps live and gone after, the ad
// networks' defaults back to what they were before.
TEST(StartupHooks, EveryStepIsUndoneWhenTheStepsGo) {
    const fs::path dir =
        fs::path(DESKRAID_TEST_BINARY_DIR) / "StartupHooksSteps" / std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::AdNetworkOptions::Defaults().fillRate = 40;
    engine::SceneManager::SetSceneLoader(nullptr);
    {
        bool extraUndone = false;
        app::GameStart steps;
        ASSERT_EQ(app::GameStart::CheckContent(), std::nullopt);
        auto store = std::make_unique<engine::MemoryPrefsStore>();
        engine::PrefsStore* mine = store.get();
        steps.UsePreferences(std::move(store));
        steps.UseClock([] { return int64_t{42}; });
        app::GameStart::Services services;
        services.folder = dir;
        services.noAds = true;
        EXPECT_EQ(steps.UseServices(services), std::nullopt);
        steps.UseSound(std::make_unique<MarkedAudio>());
        steps.AtStop([&] { extraUndone = true; });
        steps.StartLoop(std::make_unique<engine::NullRenderBackend>(), /*stopSignals=*/true);
        steps.loop()->Frame(1.0f / 60);

        EXPECT_EQ(engine::Preferences::Store(), mine);
        EXPECT_EQ(game::LocalClock::NowTicks(), 42);
        EXPECT_EQ(ServicesPath(), (dir / platform::LocalGameServices::kFileName).string());
        EXPECT_EQ(platform::AdNetworkOptions::Defaults().fillRate, 0);
        EXPECT_NE(game::Analytics(), nullptr);
        EXPECT_NE(dynamic_cast<MarkedAudio*>(&engine::Audio::backend()), nullptr);
        EXPECT_TRUE(engine::SceneManager::SceneExists("Title"));
        EXPECT_FALSE(extraUndone);
        steps.AtStop([&] { EXPECT_FALSE(extraUndone) << "undone newest first"; });
    }
    EXPECT_TRUE(PrefsInMemory());
    EXPECT_NE(game::LocalClock::NowTicks(), 42);
    EXPECT_EQ(ServicesPath(), ":memory:");
    EXPECT_EQ(platform::AdNetworkOptions::Defaults().fillRate, 40);
    EXPECT_EQ(game::Analytics(), nullptr);
    EXPECT_EQ(dynamic_cast<MarkedAudio*>(&engine::Audio::backend()), nullptr);
    EXPECT_FALSE(engine::SceneManager::SceneExists("Title"));
    platform::AdNetworkOptions::Defaults().fillRate = 100;
    engine::FrameLoop::ResetWorld();
    fs::remove_all(dir);
}

}  // namespace
