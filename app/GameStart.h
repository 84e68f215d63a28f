#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioBackend;
class FrameLoop;
class PrefsStore;
class RenderBackend;
}  // namespace engine

namespace app {

// The game's start-up in steps, taken in this order. The executable (RunGame) takes all of them; the
// scenario harness takes those that touch no file of the player's (content, preferences in memory, the
// frame loop on the title scene), so what tests boot is what players run.
//
// Every step that installs a process-wide hook (the preferences store, the local clock, the game
// services, analytics, the ad networks' defaults, the sound backend, the stop signals, the scene loader)
// notes how to take it out again, and the destructor takes out every one noted, newest first, then
// closes the frame loop and its window: a start-up that fails part-way leaves the process as it found it.
class GameStart {
public:
    GameStart() = default;
    ~GameStart();
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

    // Registers every engine and game component and checks that the content nothing can start without
    // is there and that both scenes hold objects. The message for the player when not.
    static std::optional<std::string> CheckContent();

    void UsePreferences(std::unique_ptr<engine::PrefsStore> store);
    // The local date and time come from `now` (ticks) instead of the system clock.
    void UseClock(std::function<int64_t()> now);

    struct Services {
        // Where the local stand-ins keep their state; none keeps it in memory.
        std::optional<std::filesystem::path> folder;
        bool offline = false;  // the player is signed out
        bool noAds = false;    // no ad network ever fills
    };
    // The game services, the ad networks' defaults and analytics. A services file that cannot be opened
    // is left as it is and the services run in memory; the warning for the player then.
    std::optional<std::string> UseServices(const Services& services);

    void UseSound(std::unique_ptr<engine::AudioBackend> audio);
    // Something else the caller installed, and how to take it out.
    void AtStop(std::function<void()> undo);

    // The frame loop drawing with `render`, the saved volumes applied and the title scene asked for.
    // With `stopSignals` a stop signal ends the loop like a closed window (after a window is open, so
    // these handlers, not the window library's, get them).
    engine::FrameLoop& StartLoop(std::unique_ptr<engine::RenderBackend> render, bool stopSignals = false);
    engine::FrameLoop* loop() { return loop_.get(); }

    // However the game ended, the profile as played goes to disk; one that was never loaded is left as
    // stored. The error when the save failed.
    std::optional<std::string> SaveProfile();
    // After the last frame: the scenes are destroyed, the sound device is closed while the window library
    // is still up, and the preferences are flushed. The store stays installed (and readable) until the
    // GameStart goes.
    void EndPlay();

private:
    std::vector<std::function<void()>> undo_;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace app
