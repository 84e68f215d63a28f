#include "app/Game.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/profile/User.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServicesManager.h"
#include "platform/ads/AdNetworkOptions.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/gameservices/LocalGameServices.h"

namespace app {

namespace {

bool ReadOnlyFolder(const std::filesystem::path& dataDir, const std::string& prefsFile) {
    std::error_code ec;
    return ::access(dataDir.c_str(), W_OK) != 0 ||
           (std::filesystem::exists(prefsFile, ec) && ::access(prefsFile.c_str(), W_OK) != 0);
}

}  // namespace

int RunGame(const Options& options) {
    using namespace engine;

    // Nothing can start without these; say which are missing and where they were looked for.
    if (std::string missing = Resources::MissingContent(
            {"Scenes/Title", "Scenes/Game", "Settings/cipher", "Data/TextData", "Data/StageData"});
        !missing.empty()) {
        std::fprintf(stderr, "desk-raid: %s\n", missing.c_str());
        return 1;
    }

    std::filesystem::path dataDir = ResolveDataDirectory(options.dataDir);
    std::string error;
    // Held until the game ends: a second game or a profile import would write under this one.
    auto lock = DataFolderLock::Acquire(dataDir, "the game", &error);
    if (!lock) {
        std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
        return 1;
    }
    const std::string prefsFile = (dataDir / kPrefsFileName).string();
    auto store = SqlitePrefsStore::Open(prefsFile, &error);
    if (!store && SqlitePrefsStore::IsDamageError(error)) {
        // Never written over: kept beside for whoever wants to rescue it, and play starts afresh.
        std::string why;
        const std::string kept = SqlitePrefsStore::SetAsideFile(prefsFile, &why);
        if (!kept.empty()) {
            std::fprintf(stderr, "desk-raid: %s; it is kept as '%s' and a fresh one is made\n", error.c_str(),
                         kept.c_str());
            store = SqlitePrefsStore::Open(prefsFile, &error);
            if (store) game::User::TellDamagedStoreKept(kept);
        }
    }
    std::unique_ptr<PrefsStore> prefs = std::move(store);
    if (!prefs && ReadOnlyFolder(dataDir, prefsFile)) {
        // Play goes on with what is saved; every save fails and the player is told once why.
        std::fprintf(stderr, "desk-raid: %s; playing on without saving\n", error.c_str());
        std::string why;
        if (auto readOnly = SqlitePrefsStore::OpenReadOnly(prefsFile, &why)) {
            prefs = std::move(readOnly);
        } else {
            auto memory = std::make_unique<MemoryPrefsStore>();
            memory->SetFailWrites(true, PrefsFailure::ReadOnly);
            prefs = std::move(memory);
        }
    }
    if (!prefs) {
        std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
        return 1;
    }
    PlayerPrefs::SetStore(std::move(prefs));

    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    // The local stand-ins for the outside services keep their state beside the profile.
    platform::LocalGameServices::Options servicesOptions;
    servicesOptions.signedOut = options.offline;
    auto services = platform::LocalGameServices::Open((dataDir / platform::LocalGameServices::kFileName).string(),
                                                      servicesOptions, &error);
    if (!services) {
        // A damaged services file is left as it is; play goes on without the saved scores.
        std::fprintf(stderr, "desk-raid: %s; the game services run without saving this time\n", error.c_str());
        services = platform::LocalGameServices::InMemory(servicesOptions);
    }
    game::GameServicesManager::SetPlatform(std::move(services));
    if (options.noAds) platform::AdNetworkOptions::Defaults().fillRate = 0;
    game::InstallAnalytics(game::CreateStandInAnalytics(
        std::make_unique<platform::AnalyticsPlatform>(dataDir / "analytics.log")));

    RegisterEngineComponents();
    game::RegisterGameComponents();
    Resources::InstallSceneLoader();

    std::unique_ptr<RenderBackend> renderer;
    SdlWindowBackend* window = nullptr;
    if (options.headless) {
        renderer = std::make_unique<NullRenderBackend>();
    } else {
        WindowOptions windowOptions;
        if (options.window) std::tie(windowOptions.width, windowOptions.height) = *options.window;
        windowOptions.fullscreen = options.fullscreen;
        auto opened = SdlWindowBackend::Open(windowOptions, &error);
        if (!opened) {
            std::fprintf(stderr, "desk-raid: %s; try --headless\n", error.c_str());
            return 1;
        }
        window = opened.get();
        renderer = std::move(opened);
    }

    FrameLoop loop(std::move(renderer));
    int exitCode = 0;
    SceneManager::LoadScene("Title");
    if (options.headless || options.frames || options.screenshot) {
        // The virtual clock: a fixed 1/60 s per frame, as fast as the machine goes.
        int64_t frames = options.frames.value_or(options.screenshot ? 60 : INT64_MAX);
        for (int64_t i = 0; i < frames && !loop.quitRequested(); ++i) {
            if (window && options.screenshot && i == frames - 1) window->RequestScreenshot(*options.screenshot);
            loop.Frame(1.0f / 60);
        }
        if (window && options.screenshot) {
            const auto& result = window->screenshotResult();
            if (!result || !result->empty()) {
                std::fprintf(stderr, "desk-raid: %s\n",
                             result ? result->c_str() : "the game quit before the screenshot frame");
                exitCode = 1;
            }
        }
    } else {
        Time::SetTargetFrameRate(60);
        loop.RunRealtime();
    }
    SceneManager::Reset();
    PlayerPrefs::Save();
    game::InstallAnalytics(nullptr);
    game::GameServicesManager::SetPlatform(nullptr);
    return exitCode;
}

}  // namespace app
