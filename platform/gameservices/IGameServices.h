#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game-services platform as the game sees it: sign-in, one leaderboard screen and score reports,
// achievements, and saved games. A real platform SDK or the local stand-in (LocalGameServices)
// implements it; the game reaches it only through game::GameServicesManager.
//
// Callbacks are never called inside the call that takes them: a platform delivers them later, on the
// main loop, from Pump(), which the owner calls once per frame. A callback may call back into the
// platform. Callbacks still pending when the platform is destroyed are dropped, so they must not be
// the only way something gets cleaned up.
namespace platform {

using Bytes = std::vector<uint8_t>;

// The outcome of a saved-game request; callers test for Success only.
enum class SavedGameStatus : int32_t {
    Success,
    TimeoutError,
    InternalError,
    AuthenticationError,
    BadInputError,
};

// "Success", "TimeoutError", ...: the enumerator's own name.
const char* SavedGameStatusName(SavedGameStatus status);

// Where an open may take the saved game from.
enum class SavedGameSource : int32_t { CacheOrNetwork, NetworkOnly };

// Which copy an open keeps when the device and the service disagree.
enum class SavedGameConflictRule : int32_t { LongestPlayTime, MostRecentlySaved };

// What an open hands back: the saved game it opened. Only the platform that issued it can use it.
struct SavedGameHandle {
    std::string name;
    uint64_t id = 0;  // 0: nothing was opened
    std::string description;
    int64_t playTimeMs = 0;
    int64_t lastModifiedUnixMs = 0;  // 0: never written
};

// A change to a saved game's metadata; fields left empty keep their old values.
struct SavedGameChange {
    std::optional<std::string> description = std::nullopt;
    std::optional<Bytes> coverImage = std::nullopt;  // PNG
    std::optional<int64_t> playTimeMs = std::nullopt;
};

struct ClientConfig {
    bool enableSavedGames = false;
};

class IGameServices {
public:
    virtual ~IGameServices();

    // Takes the configuration and makes this the platform the other calls go to; may run again.
    virtual void Activate(const ClientConfig& config, bool debugLogging) = 0;

    virtual bool IsSignedIn() const = 0;
    // Interactive sign-in; `done` gets whether the player is signed in afterwards.
    virtual void SignIn(std::function<void(bool)> done) = 0;
    virtual void SignOut() = 0;

    // Open the platform's own screens.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAchievements() = 0;

    // Progress in percent; 100 unlocks. `done` may be empty.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> done) = 0;
    // `done` may be empty.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) = 0;

    virtual void OpenSavedGame(const std::string& name, SavedGameSource source, SavedGameConflictRule rule,
                               std::function<void(SavedGameStatus, const SavedGameHandle&)> done) = 0;
    // On success the stored bytes, or nothing when the saved game was never written.
    virtual void ReadSavedGame(const SavedGameHandle& game,
                               std::function<void(SavedGameStatus, const std::optional<Bytes>&)> done) = 0;
    // Replaces the saved game's data with `data`; the handle is used up.
    virtual void CommitSavedGame(const SavedGameHandle& game, const SavedGameChange& change,
                                 const Bytes& data,
                                 std::function<void(SavedGameStatus, const SavedGameHandle&)> done) = 0;

    // Delivers the callbacks that are due. Not a platform operation: the per-frame hook through which
    // results reach the main loop.
    virtual void Pump() = 0;
};

}  // namespace platform
