#include "app/Game.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "app/OutputFiles.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/app/StopSignals.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/audio/VolumeSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/Names.h"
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

// The window's place as the last session left it: "x,y,width,height,fullscreen" in desktop units.
constexpr const char* kWindowPlaceKey = "Settings.Window";

void LoadWindowPlace(engine::WindowOptions& o) {
    if (!engine::Preferences::HasKey(kWindowPlaceKey)) return;
    const std::string text = engine::Preferences::GetString(kWindowPlaceKey);
    std::vector<int> v;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find(',', at), text.size());
        int n = 0;
        auto [p, ec] = std::from_chars(text.data() + at, text.data() + end, n);
        if (ec != std::errc() || p != text.data() + end) break;
        v.push_back(n);
        at = end + 1;
    }
    // Sizes outside what a desktop shows are dropped rather than opening a window nobody can use.
    if (v.size() != 5 || v[2] < 320 || v[3] < 180 || v[2] > 16384 || v[3] > 16384 || v[4] < 0 || v[4] > 1) {
        engine::Log::Warning("Settings: {} holds '{}', not x,y,width,height,fullscreen of a window; it opens as usual",
                     kWindowPlaceKey, text);
        return;
    }
    o.position = std::pair{v[0], v[1]};
    o.width = v[2];
    o.height = v[3];
    o.fullscreen = v[4] == 1;
}

void SaveWindowPlace(const engine::SdlWindowBackend& window) {
    const engine::SdlWindowBackend::Place p = window.windowedPlace();
    engine::Preferences::SetString(kWindowPlaceKey, fmt::format("{},{},{},{},{}", p.x, p.y, p.width, p.height,
                                                        window.fullscreen() ? 1 : 0));
}

}  // namespace

int RunGame(const Options& options) {
    using namespace engine;

    std::string error;
    std::optional<ReplayFile> replay;
    if (options.replay) {
        replay = ReplayFile::Read(*options.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
            return 1;
        }
    }
    // A replay without a folder of its own never touches the player's real profile.
    const bool inMemory = replay && !options.dataDir;

    // Nothing can start without these; say which are missing and where they were looked for.
    if (std::string missing = Assets::MissingContent(
            {"Scenes/Title", "Scenes/Game", "Settings/cipher", "Data/TextData", "Data/StageData"});
        !missing.empty()) {
        std::fprintf(stderr, "desk-raid: %s\n", missing.c_str());
        return 1;
    }
    // A scene that is there but cannot be read would leave an empty window for ever.
    RegisterEngineComponents();
    game::RegisterGameComponents();
    for (const char* scene : {"Scenes/Title", "Scenes/Game"}) {
        const Prefab* prefab = Assets::Load(scene);
        if (!prefab || prefab->errorCount() > 0 || prefab->root().children.empty()) {
            const auto file = Assets::Locate(std::string(scene) + ".json");
            std::fprintf(
                stderr, "desk-raid: game content unusable: %s %s\n", file ? file->string().c_str() : scene,
                prefab && prefab->errorCount() == 0 ? "holds no objects" : "cannot be read (see above)");
            return 1;
        }
    }

    std::filesystem::path dataDir = ResolveDataDirectory(options.dataDir);
    // The files the run writes are checked before anything is played, the way profile export does.
    std::filesystem::path screenshotFile, recordFile;
    for (auto [option, name, real] : {std::tuple{"--screenshot", &options.screenshot, &screenshotFile},
                                      std::tuple{"--record", &options.record, &recordFile}}) {
        if (!*name) continue;
        if (std::string problem = OutputTargetProblem(**name, dataDir, *real); !problem.empty()) {
            std::fprintf(stderr, "desk-raid: %s '%s': it %s; nothing was written\n", option, (*name)->c_str(),
                         problem.c_str());
            return 1;
        }
    }
    // Held until the game ends: a second game or a profile import would write under this one.
    std::unique_ptr<DataFolderLock> lock;
    if (!inMemory) {
        lock = DataFolderLock::Acquire(dataDir, "the game", &error);
        if (!lock) {
            std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
            return 1;
        }
    }
    const std::string prefsFile = (dataDir / kPrefsFileName).string();
    std::unique_ptr<SqlitePrefsStore> store;
    if (!inMemory) store = SqlitePrefsStore::Open(prefsFile, &error);
    // A file there that is no database at all (its header damaged) is kept aside the same way.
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
    if (inMemory) prefs = std::make_unique<MemoryPrefsStore>();
    bool playingWithoutSaving = false;
    if (!prefs && ReadOnlyFolder(dataDir, prefsFile)) {
        playingWithoutSaving = true;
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
    if (replay) {
        if (!prefs->Keys().empty()) {
            std::fprintf(stderr,
                         "desk-raid: --replay: '%s' already holds a profile; give an empty folder or none\n",
                         dataDir.string().c_str());
            return 1;
        }
        for (const auto& [key, value] : replay->prefs)
            if (!prefs->Set(key, value)) {
                std::fprintf(stderr, "desk-raid: --replay: the recorded profile cannot be stored (%s)\n",
                             prefs->LastError().c_str());
                return 1;
            }
    }
    ReplayFile start;
    if (options.record)
        for (const std::string& key : prefs->Keys())
            start.prefs.emplace_back(key, prefs->Get(key).value_or(""));
    PrefsStore* prefsStore = prefs.get();
    Preferences::SetStore(std::move(prefs));
    if (options.musicVolume || options.effectsVolume)
        game::VolumeSettings::Store({options.musicVolume, options.effectsVolume});

    uint64_t seed = replay ? replay->seed
                    : options.seed
                        ? *options.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    const bool offline = replay ? replay->offline : options.offline;
    const bool noAds = replay ? replay->noAds : options.noAds;

    // A recorded game reads the local date from its start plus the game's own clock, so that its
    // replay sees the same days whenever it runs.
    if (options.record || replay) {
        const int64_t clockStart = replay ? replay->clockTicks : game::LocalClock::NowTicks();
        start.clockTicks = clockStart;
        game::LocalClock::SetForTesting(
            [clockStart] { return clockStart + static_cast<int64_t>(Time::realTimePrecise() * 1e7); });
    }
    std::unique_ptr<ReplayRecorder> recorder;
    if (options.record) {
        start.seed = seed;
        start.offline = offline;
        start.noAds = noAds;
        recorder = ReplayRecorder::Open(recordFile, start, &error);
        if (!recorder) {
            std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
            game::LocalClock::SetForTesting(nullptr);
            return 1;
        }
    }

    // The local stand-ins for the outside services keep their state beside the profile.
    platform::LocalGameServices::Options servicesOptions;
    servicesOptions.signedOut = offline;
    auto services =
        inMemory ? platform::LocalGameServices::InMemory(servicesOptions)
                 : platform::LocalGameServices::Open(
                       (dataDir / platform::LocalGameServices::kFileName).string(), servicesOptions, &error);
    if (!services) {
        // A damaged services file is left as it is; play goes on without the saved scores.
        std::fprintf(stderr, "desk-raid: %s; the game services run without saving this time\n",
                     error.c_str());
        services = platform::LocalGameServices::InMemory(servicesOptions);
    }
    game::GameServicesManager::SetPlatform(std::move(services));
    if (noAds) platform::AdNetworkOptions::Defaults().fillRate = 0;
    game::InstallAnalytics(game::CreateStandInAnalytics(std::make_unique<platform::AnalyticsPlatform>(
        inMemory ? std::filesystem::path("/dev/null") : dataDir / "analytics.log")));

    Assets::InstallSceneLoader();

    std::unique_ptr<RenderBackend> renderer;
    SdlWindowBackend* window = nullptr;
    if (options.headless) {
        renderer = std::make_unique<NullRenderBackend>();
    } else {
        WindowOptions windowOptions;
        // A play session opens where the last one closed; a size or fullscreen on the command line, a
        // screenshot and a replay open as told.
        const bool rememberPlace = !options.window && !options.fullscreen && !options.screenshot && !replay;
        if (rememberPlace) LoadWindowPlace(windowOptions);
        if (options.window) std::tie(windowOptions.width, windowOptions.height) = *options.window;
        if (options.fullscreen) windowOptions.fullscreen = true;
        auto opened = SdlWindowBackend::Open(windowOptions, &error);
        if (!opened) {
            std::fprintf(stderr, "desk-raid: %s; try --headless\n", error.c_str());
            return 1;
        }
        window = opened.get();
        renderer = std::move(opened);
        // Without a sound device the game plays on, silently, through the null backend.
        if (auto sound = SdlMixerAudioBackend::Open(&error))
            Audio::SetBackend(std::move(sound));
        else
            Log::Warning("desk-raid: playing without sound ({})", error);
    }
    game::VolumeSettings::Apply();

    FrameLoop loop(std::move(renderer));
    int exitCode = 0;
    // After the window is up, so these handlers, not the window library's, get the stop signals.
    StopSignals::Install();
    SceneManager::LoadScene("Title");
    if (options.autoplay)
        game::AutoPlayer::Begin(*options.autoplay == "careless" ? game::StagePlayer::Style::Careless
                                                                : game::StagePlayer::Style::Careful);
    if (recorder) recorder->Attach();
    size_t replayed = 0;
    if (replay) {
        // Every frame gets the recorded time and the recorded input, whatever the window says.
        ReplayFile::Frame frame;
        Input::SetFrameHook([&](std::vector<InputEvent>& events) {
            if (frame.screen) Screen::SetSize(frame.screen->first, frame.screen->second);
            events = frame.events;
        });
        using clock = std::chrono::steady_clock;
        for (; replayed < replay->FrameCount() && !loop.quitRequested(); ++replayed) {
            frame = replay->FrameAt(replayed);
            const auto frameStart = clock::now();
            loop.Frame(frame.dt);
            if (!options.headless)
                std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(frame.dt));
        }
        Input::SetFrameHook(nullptr);
    } else if (options.headless || options.frames || options.screenshot) {
        // The virtual clock: a fixed 1/60 s per frame (or 1/--fps), as fast as the machine goes.
        const float dt = 1.0f / static_cast<float>(options.fps.value_or(60));
        int64_t frames = options.frames.value_or(options.screenshot ? 60 : INT64_MAX);
        for (int64_t i = 0; i < frames && !loop.quitRequested(); ++i) {
            if (window && options.screenshot && i == frames - 1)
                window->RequestScreenshot(screenshotFile.string());
            loop.Frame(dt);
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
    if (window && !options.screenshot && !replay) SaveWindowPlace(*window);
    // However the game ends (the window closed, a stop signal, a quit, the last frame), the profile as
    // played goes to disk; one that was never loaded is left as stored.
    std::optional<std::string> lastSaveFailed;
    if (game::User::IsValid())
        if (game::User* user = game::User::INSTANCE(); user->IsLogin)
            if (auto saved = user->SaveData(); !saved.saved) lastSaveFailed = saved.error;
    StopSignals::Reset();
    SceneManager::Reset();
    Audio::SetBackend(nullptr);  // closes the sound device while SDL is still up
    Preferences::Save();
    // A game that ends without its progress on disk says so, and not with success; the read-only
    // folder was told at the start.
    if (lastSaveFailed && !playingWithoutSaving) {
        std::fprintf(stderr,
                     "desk-raid: the last save failed (%s); the progress of this game is not on disk\n",
                     lastSaveFailed->c_str());
        exitCode = 1;
    }
    const std::optional<std::string> profile = prefsStore->Get(std::string(game::PrefKeys::UserData));
    if (recorder && !recorder->Finish(profile, &error)) {
        std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
        exitCode = 1;
    }
    if (replay) {
        const std::string name = *options.replay;
        if (replayed < replay->FrameCount()) {
            std::fprintf(stderr, "desk-raid: replay '%s' stopped after %zu of its %zu frames\n", name.c_str(),
                         replayed, replay->FrameCount());
            exitCode = 1;
        } else if (!replay->finished) {
            std::fprintf(stderr,
                         "desk-raid: replay '%s': the recording stops after %zu frames without its end (the "
                         "recorded game never closed), so there is no profile to compare\n",
                         name.c_str(), replayed);
            exitCode = 1;
        } else if (replay->profile != profile) {
            std::fprintf(stderr,
                         "desk-raid: replay '%s' ended in a different profile than the recorded game\n",
                         name.c_str());
            exitCode = 1;
        } else {
            std::printf("desk-raid: replay '%s': %zu frames, the profile matches the recorded game\n",
                        name.c_str(), replayed);
        }
    }
    if (options.record || replay) game::LocalClock::SetForTesting(nullptr);
    game::InstallAnalytics(nullptr);
    game::GameServicesManager::SetPlatform(nullptr);
    return exitCode;
}

}  // namespace app
