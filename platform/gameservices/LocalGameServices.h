#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gameservices/CallbackQueue.h"
#include "platform/gameservices/IGameServices.h"

struct sqlite3;

namespace platform {

// The game-services platform, run locally: one player account, a leaderboard per id (best score per
// player, with name and time), achievements with progress and unlock time, and saved games by name
// (the game uses one, "game_save_data"). Everything is kept in an SQLite file, normally
// "services.sqlite3" beside the preferences; ":memory:" keeps it in process memory.
//
// Like a networked service it answers later: each request is carried out when its callback is
// delivered, in a later Pump (see CallbackQueue for the latency), never inside the call. Screens are not
// drawn here: a show request is recorded, and the leaderboard and achievement lists give what those
// screens show.
//
// Until Activate, nothing reaches it: sign-in and reports answer false, saved-game requests
// InternalError, and show requests are not recorded. Saved games also need enableSavedGames. Signed out,
// reports answer false and saved-game requests AuthenticationError. A write the file refuses (a full
// disk) answers false or InternalError and logs one line naming the file; the saved data is never
// logged.
//
// The switches in Options may be changed at any time through options(); they apply to requests
// delivered from then on.
class LocalGameServices final : public IGameServices {
public:
    // The file's name in the data directory, beside the preferences.
    static constexpr const char* kFileName = "services.sqlite3";

    struct Options {
        // Offline: the player is signed out and every sign-in is refused (the --offline switch).
        bool signedOut = false;
        // Every sign-in is refused, as when the player cancels the sign-in screen.
        bool refuseSignIn = false;
        // Callbacks arrive this many frames after the call (at least 1) ...
        int latencyFrames = 1;
        // ... and no sooner than this much real time after it.
        double latencySeconds = 0;
        std::string playerId = "local-player";
        std::string playerName = "Player";
        // Make that step of a saved-game request fail with the given status.
        std::optional<SavedGameStatus> failOpen = std::nullopt;
        std::optional<SavedGameStatus> failRead = std::nullopt;
        std::optional<SavedGameStatus> failCommit = std::nullopt;
    };

    // Refuses a file that is not an SQLite database or holds tables of another shape, leaving it as it
    // was, with a message naming the file.
    static std::unique_ptr<LocalGameServices> Open(const std::string& path, const Options& options,
                                                   std::string* error);
    static std::unique_ptr<LocalGameServices> InMemory();
    static std::unique_ptr<LocalGameServices> InMemory(const Options& options);

    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Activate(const ClientConfig& config, bool debugLogging) override;
    bool IsSignedIn() const override;
    void SignIn(std::function<void(bool)> done) override;
    void SignOut() override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowAchievements() override;
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void OpenSavedGame(const std::string& name, SavedGameSource source, SavedGameConflictRule rule,
                       std::function<void(SavedGameStatus, const SavedGameHandle&)> done) override;
    void ReadSavedGame(const SavedGameHandle& game,
                       std::function<void(SavedGameStatus, const std::optional<Bytes>&)> done) override;
    void CommitSavedGame(const SavedGameHandle& game, const SavedGameChange& change, const Bytes& data,
                         std::function<void(SavedGameStatus, const SavedGameHandle&)> done) override;
    void Pump() override;

    Options& options() { return options_; }
    bool activated() const { return activated_; }
    const ClientConfig& config() const { return config_; }
    size_t pendingCallbacks() const { return queue_.pending(); }
    const std::string& path() const { return path_; }

    // ---- what the platform's own screens need

    struct ScreenRequest {
        enum class Kind { Leaderboard, Achievements };
        Kind kind;
        std::string leaderboardId;  // for Kind::Leaderboard
        bool operator==(const ScreenRequest&) const = default;
    };
    // Every request so far, oldest first.
    const std::vector<ScreenRequest>& screenRequests() const { return screenRequests_; }
    // The newest request not taken yet, for the screen to open; older untaken ones are superseded.
    std::optional<ScreenRequest> TakeScreenRequest();

    struct LeaderboardEntry {
        int rank = 0;  // 1 for the best; equal scores share a rank
        std::string playerId;
        std::string playerName;
        int64_t score = 0;
        int64_t timeUnix = 0;  // when that score was posted, in seconds since 1970 (UTC)
        bool isLocalPlayer = false;
    };
    // Best first; ties by the earlier post.
    std::vector<LeaderboardEntry> Leaderboard(const std::string& leaderboardId) const;

    struct AchievementEntry {
        std::string achievementId;
        double progress = 0;  // percent
        bool unlocked = false;
        int64_t unlockTimeUnix = 0;  // 0 while locked
    };
    // The local player's, by id.
    std::vector<AchievementEntry> Achievements() const;

    // The local player's stored saved game, bypassing the request path; nothing when never written.
    std::optional<Bytes> StoredSavedGame(const std::string& name) const;

private:
    LocalGameServices(std::string path, sqlite3* db, const Options& options);
    void Post(std::function<void()> callback);
    // Null when saved-game requests may run; else why not.
    std::optional<SavedGameStatus> SavedGameRefusal() const;
    bool IsOpenHandle(const SavedGameHandle& game) const;
    std::optional<SavedGameHandle> LoadMetadata(const std::string& name, uint64_t id) const;
    bool StoreSavedGame(const std::string& name, const SavedGameChange& change, const Bytes& data);
    bool StoreScore(const std::string& leaderboardId, int64_t score);
    bool StoreProgress(const std::string& achievementId, double progress);
    // After a write that committed: the browser writes the data folder out (see WriteThrough.h).
    bool Committed() const;
    void LogWriteFailure(const char* what) const;
    void Debug(const std::string& line) const;

    std::string path_;
    sqlite3* db_;
    Options options_;
    ClientConfig config_;
    bool activated_ = false;
    bool debugLogging_ = false;
    bool signedIn_ = false;
    CallbackQueue queue_;
    uint64_t nextHandleId_ = 1;
    std::set<uint64_t> openHandles_;
    std::vector<ScreenRequest> screenRequests_;
    size_t screensTaken_ = 0;
};

}  // namespace platform
