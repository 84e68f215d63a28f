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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/input/Device.h"
#endif

#include "app/GameStart.h"
#include "app/OutputFiles.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/ShowState.h"
#include "app/StageFrameCosts.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/FrameHitches.h"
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
#include "engine/render/SpriteAtlas.h"
#include "game/audio/VolumeSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"

namespace app {

namespace {

// Tells a place that cannot be written from other reasons for a failed open. The folder counts as
// well as the file, because SQLite creates its journal files beside the database. A missing file
// alone does not make this true, but a missing folder does, since access fails for it.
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
        engine::Log::Warning(
            "Settings: {} holds '{}', not x,y,width,height,fullscreen of a window; it opens as usual",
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

// The profile's database in the data folder (in memory for a replay of its own). A damaged one is kept
// aside and a fresh one made (`keptStore` names the copy); in a read-only folder play goes on without
// saving. Null after telling the player why nothing can be played.
std::unique_ptr<engine::PrefsStore> OpenProfileStore(const std::filesystem::path& dataDir, bool inMemory,
                                                     std::string* keptStore, bool* withoutSaving) {
    using namespace engine;
    if (inMemory) return std::make_unique<MemoryPrefsStore>();
    std::string error;
    const std::string prefsFile = (dataDir / kPrefsFileName).string();
    std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(prefsFile, &error);
    // A file there that is no database at all (its header damaged) is kept aside the same way.
    if (!store && SqlitePrefsStore::IsDamageError(error)) {
        // Never written over: kept beside for whoever wants to rescue it, and play starts afresh.
        std::string why;
        const std::string kept = SqlitePrefsStore::SetAsideFile(prefsFile, &why);
        if (!kept.empty()) {
            std::fprintf(stderr, "desk-raid: %s; it is kept as '%s' and a fresh one is made\n", error.c_str(),
                         kept.c_str());
            store = SqlitePrefsStore::Open(prefsFile, &error);
            if (store) *keptStore = kept;
        }
    }
    if (!store && ReadOnlyFolder(dataDir, prefsFile)) {
        *withoutSaving = true;
        // Play goes on with what is saved; every save fails and the player is told once why.
        std::fprintf(stderr, "desk-raid: %s; playing on without saving\n", error.c_str());
        std::string why;
        if (auto readOnly = SqlitePrefsStore::OpenReadOnly(prefsFile, &why)) return readOnly;
        auto memory = std::make_unique<MemoryPrefsStore>();
        memory->SetFailWrites(true, PrefsFailure::ReadOnly);
        return memory;
    }
    if (!store) std::fprintf(stderr, "desk-raid: %s\n", error.c_str());
    return store;
}

// A replay starts from the recorded profile, in a folder that holds none.
bool PlaceRecordedProfile(engine::PrefsStore& prefs, const ReplayFile& replay,
                          const std::filesystem::path& dataDir) {
    if (!prefs.Keys().empty()) {
        std::fprintf(stderr,
                     "desk-raid: --replay: '%s' already holds a profile; give an empty folder or none\n",
                     dataDir.string().c_str());
        return false;
    }
    for (const auto& [key, value] : replay.prefs)
        if (!prefs.Set(key, value)) {
            std::fprintf(stderr, "desk-raid: --replay: the recorded profile cannot be stored (%s)\n",
                         prefs.LastError().c_str());
            return false;
        }
    return true;
}

// The null renderer headless; otherwise the window, and the sound device when there is one. Null after
// telling the player that the window cannot open.
std::unique_ptr<engine::RenderBackend> OpenBackends(const Options& options, bool replaying, GameStart& steps,
                                                    engine::SdlWindowBackend** window) {
    using namespace engine;
    if (options.headless) return std::make_unique<NullRenderBackend>();
    WindowOptions windowOptions;
    // A play session opens where the last one closed; a size or fullscreen on the command line, a
    // screenshot and a replay open as told.
    const bool rememberPlace = !options.window && !options.fullscreen && !options.screenshot && !replaying;
    if (rememberPlace) LoadWindowPlace(windowOptions);
    if (options.window) std::tie(windowOptions.width, windowOptions.height) = *options.window;
    if (options.fullscreen) windowOptions.fullscreen = true;
    // Every window's sprites come from the one UI atlas, and the title's office from its own: both are
    // decoded while the window and GL come up.
    SpriteAtlas::Preload("UI");
    SpriteAtlas::Preload("Title");
    std::string error;
    auto opened = SdlWindowBackend::Open(windowOptions, &error);
    if (!opened) {
        std::fprintf(stderr, "desk-raid: %s; try --headless\n", error.c_str());
        SpriteAtlas::Reset();  // waits for the atlas's decode and frees it
        return nullptr;
    }
    *window = opened.get();
#ifdef __EMSCRIPTEN__
    // A browser on a touch screen plays like the phone game: the on-screen joystick follows the
    // finger instead of standing in for the keys.
    if (EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; }))
        Device::SetKind(DeviceKind::Handheld);
#endif
    // Without a sound device the game plays on, silently, through the null backend.
    if (auto sound = SdlMixerAudioBackend::Open(&error))
        steps.UseSound(std::move(sound));
    else
        Log::Warning("desk-raid: playing without sound ({})", error);
    return opened;
}

// Every frame gets the recorded time and the recorded input, whatever the window says. The frames played.
size_t PlayRecordedFrames(engine::FrameLoop& loop, const ReplayFile& replay, bool headless) {
    using namespace engine;
    ReplayFile::Frame frame;
    Input::SetFrameHook([&](std::vector<InputEvent>& events) {
        if (frame.screen) Screen::SetSize(frame.screen->first, frame.screen->second);
        events = frame.events;
    });
    using clock = std::chrono::steady_clock;
    size_t played = 0;
    for (; played < replay.FrameCount() && !loop.quitRequested(); ++played) {
        frame = replay.FrameAt(played);
        const auto frameStart = clock::now();
        loop.Frame(frame.dt);
        if (!headless) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(frame.dt));
    }
    Input::SetFrameHook(nullptr);
    return played;
}

// The virtual clock: a fixed 1/60 s per frame (or 1/--fps), as fast as the machine goes, for --frames
// frames (60 for a screenshot, else until the game quits). False when the screenshot was not written.
bool PlayCountedFrames(engine::FrameLoop& loop, const Options& options, engine::SdlWindowBackend* window,
                       const std::filesystem::path& screenshotFile) {
    const float dt = 1.0f / static_cast<float>(options.fps.value_or(60));
    // --show ends the run in the frame its state has settled; --frames is then how long it may take.
    const ShowState* show = options.show ? ShowState::Current() : nullptr;
    const int64_t frames = options.frames.value_or(show ? 1800 : options.screenshot ? 60 : INT64_MAX);
    StageFrameCosts costs;
    bool shown = false;
    for (int64_t i = 0; i < frames && !loop.quitRequested(); ++i) {
        shown = show && (show = ShowState::Current()) && show->Ready();
        if (window && options.screenshot && (i == frames - 1 || shown))
            window->RequestScreenshot(screenshotFile.string());
        costs.BeforeFrame();
        loop.Frame(dt);
        costs.AfterFrame();
        NoteFrameDone();
        if (shown) break;
    }
    if (costs.wanted()) std::printf("desk-raid: %s\n", costs.Summary().c_str());
    if (options.show && !shown) {
        std::fprintf(stderr, "desk-raid: --show: %s\n",
                     show ? show->Missing().c_str() : "the game ended before it got there");
        return false;
    }
    if (!window || !options.screenshot) return true;
    const auto& result = window->screenshotResult();
    if (result && result->empty()) return true;
    std::fprintf(stderr, "desk-raid: %s\n",
                 result ? result->c_str() : "the game quit before the screenshot frame");
    return false;
}

// Whether the replay played to its end into the recorded game's profile; says which way it went.
bool ReplayMatches(const ReplayFile& replay, const std::string& name, size_t replayed,
                   const std::optional<std::string>& profile) {
    if (replayed < replay.FrameCount()) {
        std::fprintf(stderr, "desk-raid: replay '%s' stopped after %zu of its %zu frames\n", name.c_str(),
                     replayed, replay.FrameCount());
        return false;
    }
    if (!replay.finished) {
        std::fprintf(stderr,
                     "desk-raid: replay '%s': the recording stops after %zu frames without its end (the "
                     "recorded game never closed), so there is no profile to compare\n",
                     name.c_str(), replayed);
        return false;
    }
    if (replay.profile != profile) {
        std::fprintf(stderr, "desk-raid: replay '%s' ended in a different profile than the recorded game\n",
                     name.c_str());
        return false;
    }
    std::printf("desk-raid: replay '%s': %zu frames, the profile matches the recorded game\n", name.c_str(),
                replayed);
    return true;
}

#ifdef __EMSCRIPTEN__
// --frames in the browser: the virtual clock, one frame of it per animation frame, so the page plays
// the same game as the desktop's headless run of the same seed. The browser takes this stack back, so
// the loop moves to the heap; after the last frame the profile is saved as the desktop's ending does.
void RunVirtualFramesInBrowser(engine::FrameLoop&& loop, float dt, int64_t frames) {
    struct Run {
        engine::FrameLoop loop;
        float dt;
        int64_t left;
        StageFrameCosts costs;
    };
    auto* run = new Run{std::move(loop), dt, frames, {}};
    emscripten_set_main_loop_arg(
        [](void* state) {
            auto* r = static_cast<Run*>(state);
            r->costs.BeforeFrame();
            r->loop.Frame(r->dt);
            r->costs.AfterFrame();
            if (--r->left > 0 && !r->loop.quitRequested()) return;
            emscripten_cancel_main_loop();
            if (r->costs.wanted()) std::printf("desk-raid: %s\n", r->costs.Summary().c_str());
            bool saved = true;
            if (game::User::IsValid())
                if (game::User* user = game::User::INSTANCE(); user->IsLogin) saved = user->SaveData().saved;
            std::printf("desk-raid: the frames are played; the profile is %s\n",
                        saved ? "saved" : "NOT saved");
        },
        run, 0, 1);
}
#endif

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
    if (std::optional<std::string> problem = GameStart::CheckContent()) {
        std::fprintf(stderr, "desk-raid: %s\n", problem->c_str());
        return 1;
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
    // Declared after the lock, so every hook it installs is out again before the lock is let go.
    GameStart steps;
    std::string keptStore;
    bool playingWithoutSaving = false;
    std::unique_ptr<PrefsStore> prefs =
        OpenProfileStore(dataDir, inMemory, &keptStore, &playingWithoutSaving);
    if (!prefs) return 1;
    if (replay && !PlaceRecordedProfile(*prefs, *replay, dataDir)) return 1;
    ReplayFile start;
    if (options.record)
        for (const std::string& key : prefs->Keys())
            start.prefs.emplace_back(key, prefs->Get(key).value_or(""));
    PrefsStore* prefsStore = prefs.get();
    steps.UsePreferences(std::move(prefs));
    if (!keptStore.empty()) game::User::TellDamagedStoreKept(keptStore);
    if (options.musicVolume || options.effectsVolume)
        game::VolumeSettings::Store({options.musicVolume, options.effectsVolume});
    game::User::AskLanguageAtStart(options.language);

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
        steps.UseClock(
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
            return 1;
        }
    }

    // The local stand-ins for the outside services keep their state beside the profile.
    GameStart::Services services;
    if (!inMemory) services.folder = dataDir;
    services.offline = offline;
    services.noAds = noAds;
    if (std::optional<std::string> warning = steps.UseServices(services))
        std::fprintf(stderr, "desk-raid: %s\n", warning->c_str());

    SdlWindowBackend* window = nullptr;
    std::unique_ptr<RenderBackend> renderer = OpenBackends(options, replay.has_value(), steps, &window);
    if (!renderer) return 1;

    FrameLoop& loop = steps.StartLoop(std::move(renderer), /*stopSignals=*/true);
    int exitCode = 0;
    if (options.show) ShowState::Begin(*options.show);
    if (options.autoplay)
        game::AutoPlayer::Begin(*options.autoplay == "careless" ? game::StagePlayer::Style::Careless
                                                                : game::StagePlayer::Style::Careful);
    if (recorder) {
        recorder->Attach();
        steps.AtStop([] { Input::SetFrameHook(nullptr); });
    }
    size_t replayed = 0;
    if (replay) {
        replayed = PlayRecordedFrames(loop, *replay, options.headless);
#ifdef __EMSCRIPTEN__
    } else if (options.frames && !options.headless && !options.screenshot) {
        RunVirtualFramesInBrowser(std::move(loop), 1.0f / static_cast<float>(options.fps.value_or(60)),
                                  *options.frames);
#endif
    } else if (options.headless || options.frames || options.screenshot || options.show) {
        if (!PlayCountedFrames(loop, options, window, screenshotFile)) exitCode = 1;
    } else {
        Time::SetTargetFrameRate(60);
        loop.RunRealtime();
    }
    FrameHitches::Finish();
    if (window && !options.screenshot && !replay) SaveWindowPlace(*window);
    // However the game ends (the window closed, a stop signal, a quit, the last frame), the profile as
    // played goes to disk.
    const std::optional<std::string> lastSaveFailed = steps.SaveProfile();
    steps.EndPlay();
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
    if (replay && !ReplayMatches(*replay, *options.replay, replayed, profile)) exitCode = 1;
    return exitCode;
}

}  // namespace app
