/*
 * Answers leaderboard, achievement and saved-game requests from one SQLite database. Requests
 * become callbacks that wait in queue_; Pump runs them, and there the sign-in state, the failure
 * switches and the arguments are checked before a Statement touches the tables and done gets the
 * answer. Open must accept the schema before it creates tables, and requests fail until Activate
 * has run. A saved game must be opened before it is read or committed; an id in openHandles_ ties
 * these steps together, and a successful commit removes it. Leaderboard, Achievements and
 * StoredSavedGame skip the queue.
 */
#include "platform/gameservices/LocalGameServices.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/prefs/WriteThrough.h"

namespace platform {

namespace {

constexpr size_t kMaxSavedGameName = 100;

// A table's CREATE statement beside the column names it yields. InspectSchema compares names and
// order with the file, so a change to create needs the same change in columns, or files written
// here are refused at the next Open.
struct TableShape {
    const char* name;
    const char* create;
    std::vector<std::string> columns;
};

// Each primary key pairs an item with a player, and that pair is the conflict target of the
// upserts below, so both must change together. Adding a column here does not migrate an older
// file: InspectSchema refuses it.
const std::vector<TableShape>& Tables() {
    static const std::vector<TableShape> tables = {
        {"scores",
         "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, player_id TEXT NOT NULL, "
         "player_name TEXT NOT NULL, score INTEGER NOT NULL, posted INTEGER NOT NULL, "
         "PRIMARY KEY(leaderboard, player_id))",
         {"leaderboard", "player_id", "player_name", "score", "posted"}},
        {"achievements",
         "CREATE TABLE IF NOT EXISTS achievements(achievement TEXT NOT NULL, player_id TEXT NOT NULL, "
         "progress REAL NOT NULL, unlocked INTEGER, PRIMARY KEY(achievement, player_id))",
         {"achievement", "player_id", "progress", "unlocked"}},
        {"saved_games",
         "CREATE TABLE IF NOT EXISTS saved_games(name TEXT NOT NULL, player_id TEXT NOT NULL, "
         "data BLOB NOT NULL, description TEXT NOT NULL, cover BLOB, play_time_ms INTEGER NOT NULL, "
         "modified_ms INTEGER NOT NULL, PRIMARY KEY(name, player_id))",
         {"name", "player_id", "data", "description", "cover", "play_time_ms", "modified_ms"}},
    };
    return tables;
}

// One prepared statement for the length of a call; every value goes in as a bound parameter.
class Statement {
public:
    // A failed prepare leaves stmt_ null and its code in rc_. Keep does not let later binds
    // replace that code and Step then does nothing, so callers may chain binds and test once at
    // the end.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // OK means not stepped yet, ROW a row is waiting, DONE finished. Step returns false both at
    // the end and on an error, so read loops ask this afterwards.
    bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    // The first failure's result code, for the message.
    int rc() const { return rc_; }

    // SQLITE_TRANSIENT: some values are temporaries of the caller's expression.
    Statement& Text(int i, const std::string& v) {
        Keep(sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }
    Statement& Int(int i, int64_t v) {
        Keep(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Statement& Real(int i, double v) {
        Keep(sqlite3_bind_double(stmt_, i, v));
        return *this;
    }
    Statement& Null(int i) {
        Keep(sqlite3_bind_null(stmt_, i));
        return *this;
    }
    // An empty blob is bound as a zero-length blob, not as NULL.
    Statement& Blob(int i, const Bytes& v) {
        // An empty vector may hand out a null pointer, which sqlite3_bind_blob64 would bind as
        // NULL; the NOT NULL data column would then refuse an empty saved game.
        Keep(v.empty() ? sqlite3_bind_zeroblob(stmt_, i, 0)
                       : sqlite3_bind_blob64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT));
        return *this;
    }

    // True on a row; false when done or failed (see ok()).
    bool Step() {
        // Stepping again after SQLITE_DONE would restart the statement and run a write a second
        // time, so a finished one stays finished.
        if (!ok() || rc_ == SQLITE_DONE) return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }
    // Runs a write to completion.
    bool Run() {
        Step();
        return rc_ == SQLITE_DONE;
    }

    std::string ColumnText(int c) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
        return text ? std::string(text, size_t(sqlite3_column_bytes(stmt_, c))) : std::string();
    }
    int64_t ColumnInt(int c) const { return sqlite3_column_int64(stmt_, c); }
    double ColumnReal(int c) const { return sqlite3_column_double(stmt_, c); }
    bool ColumnIsNull(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
    Bytes ColumnBlob(int c) const {
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, c));
        int size = sqlite3_column_bytes(stmt_, c);
        // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both become
        // empty Bytes.
        return data ? Bytes(data, data + size) : Bytes();
    }

private:
    void Keep(int rc) {
        if (rc_ == SQLITE_OK && rc != SQLITE_OK) rc_ = rc;
    }
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Reads the schema and writes nothing, so a file that is not ours stays exactly as it was. An empty
// database is fine (the tables are created later); so is one with any of our tables in their shape.
bool InspectSchema(sqlite3* db, std::string* why) {
    std::vector<std::string> names;
    {
        Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (tables.Step()) names.push_back(tables.ColumnText(0));
        // SQLite looks at a file's contents lazily, so a file that is not a database can first
        // show itself in this query.
        if (!tables.ok()) {
            *why = engine::DescribeSqliteFailure(db, tables.rc());
            return false;
        }
    }
    for (const std::string& name : names) {
        if (name.rfind("sqlite_", 0) == 0) continue;
        auto shape = std::find_if(Tables().begin(), Tables().end(),
                                  [&](const TableShape& t) { return name == t.name; });
        if (shape == Tables().end()) {
            *why = fmt::format("holds a table '{}' that is not ours; not a game-services file", name);
            return false;
        }
        std::vector<std::string> columns;
        Statement info(db, "SELECT name FROM pragma_table_info(?1)");
        info.Text(1, name);
        while (info.Step()) columns.push_back(info.ColumnText(0));
        if (!info.ok()) {
            *why = sqlite3_errmsg(db);
            return false;
        }
        // Names and order must both match; types and constraints are not compared. A scores table
        // lacking posted gives four names against five and is refused.
        if (columns != shape->columns) {
            *why = fmt::format("table '{}' has an unexpected shape", name);
            return false;
        }
    }
    return true;
}

// Wall-clock time, so it can step backwards when the system clock is set. Scores and achievements
// store it divided by 1000, as seconds; saved games keep milliseconds.
int64_t NowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Accepts 1 to 100 bytes of ASCII letters, digits and four marks. "game_save_data" passes; "my
// save" fails on the space, and an accented letter fails because its UTF-8 bytes lie outside these
// ranges.
bool ValidSavedGameName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSavedGameName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~';
    });
}

}  // namespace

LocalGameServices::LocalGameServices(std::string path, sqlite3* db, const Options& options)
    : path_(std::move(path)), db_(db), options_(options) {}

LocalGameServices::~LocalGameServices() {
    // The queue is emptied before the handle is closed, since waiting callbacks capture this and
    // use db_.
    queue_.Clear();
    sqlite3_close_v2(db_);
}

// Reading comes before writing: the schema is inspected first, and tables are created last. A
// failed step returns null with the reason in error, if one was given; error is left untouched on
// success.
std::unique_ptr<LocalGameServices> LocalGameServices::Open(const std::string& path, const Options& options,
                                                           std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<LocalGameServices> {
        if (error) *error = fmt::format("game services file '{}': {}", path, why);
        return nullptr;
    };
    if (path.empty()) return fail("no file name given");

    std::string why;
    sqlite3* db = engine::OpenSqliteFile(path, &why);
    if (!db) return fail(why);
    // Owned from here on, so every failure below closes the handle.
    std::unique_ptr<LocalGameServices> services(new LocalGameServices(path, db, options));

    if (!InspectSchema(db, &why)) return fail(why);
    // Each write commits before its callback is delivered; a crash keeps the last committed copy.
    if (!engine::MakeSqliteFileDurable(db, &why)) return fail(why);
    // Tables the file already has are left alone, so a file holding just some of them is completed
    // here.
    for (const TableShape& table : Tables())
        if (!engine::ExecSqlite(db, table.create, &why))
            return fail(fmt::format("cannot create table '{}': {}", table.name, why));
    return services;
}

std::unique_ptr<LocalGameServices> LocalGameServices::InMemory() {
    return InMemory(Options());
}

std::unique_ptr<LocalGameServices> LocalGameServices::InMemory(const Options& options) {
    std::string error;
    auto services = Open(":memory:", options, &error);
    if (!services) engine::Log::Error("{}", error);
    return services;
}

void LocalGameServices::Post(std::function<void()> callback) {
    // Latency is taken from options_ at the time of the call, whereas the sign-in and failure
    // switches are read when the callback runs.
    queue_.Post(std::move(callback), options_.latencyFrames, options_.latencySeconds,
                engine::Time::realTimePrecise());
}

void LocalGameServices::Pump() {
    queue_.Pump(engine::Time::realTimePrecise());
}

void LocalGameServices::Debug(const std::string& line) const {
    if (debugLogging_) engine::Log::Debug("game services: {}", line);
}

bool LocalGameServices::Committed() const {
    if (path_ != ":memory:") engine::SavedToDataFolder();
    return true;
}

void LocalGameServices::LogWriteFailure(const char* what) const {
    engine::Log::Error("game services file '{}': {} failed: {}", path_, what, sqlite3_errmsg(db_));
}

// ---- account

void LocalGameServices::Activate(const ClientConfig& config, bool debugLogging) {
    config_ = config;
    debugLogging_ = debugLogging;
    activated_ = true;
    Debug(fmt::format("activated, saved games {}", config.enableSavedGames ? "on" : "off"));
}

// Turning on options_.signedOut hides a sign-in without clearing signedIn_, so turning it off
// again restores the session with no new SignIn.
bool LocalGameServices::IsSignedIn() const {
    return activated_ && signedIn_ && !options_.signedOut;
}

void LocalGameServices::SignIn(std::function<void(bool)> done) {
    Post([this, done = std::move(done)] {
        if (activated_ && !options_.signedOut && !options_.refuseSignIn) signedIn_ = true;
        Debug(
            fmt::format("sign-in of '{}': {}", options_.playerName, IsSignedIn() ? "signed in" : "refused"));
        if (done) done(IsSignedIn());
    });
}

// Takes effect at once, not through the queue, so requests still waiting meet the signed-out state
// when they run, unless a sign-in runs first.
void LocalGameServices::SignOut() {
    signedIn_ = false;
    Debug("signed out");
}

// ---- screens

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    if (!activated_) return;
    screenRequests_.push_back({ScreenRequest::Kind::Leaderboard, leaderboardId});
}

void LocalGameServices::ShowAchievements() {
    if (!activated_) return;
    screenRequests_.push_back({ScreenRequest::Kind::Achievements, {}});
}

// screensTaken_ counts the requests consumed so far. With three recorded and none taken, this
// returns the third and sets the count to 3, so the next call gives nothing until another request
// is recorded.
std::optional<LocalGameServices::ScreenRequest> LocalGameServices::TakeScreenRequest() {
    if (screensTaken_ >= screenRequests_.size()) return std::nullopt;
    screensTaken_ = screenRequests_.size();
    return screenRequests_.back();
}

std::vector<LocalGameServices::LeaderboardEntry> LocalGameServices::Leaderboard(
    const std::string& leaderboardId) const {
    std::vector<LeaderboardEntry> entries;
    Statement q(db_,
                "SELECT player_id, player_name, score, posted FROM scores WHERE leaderboard = ?1 "
                "ORDER BY score DESC, posted ASC, player_id ASC");
    q.Text(1, leaderboardId);
    while (q.Step()) {
        LeaderboardEntry e;
        e.playerId = q.ColumnText(0);
        e.playerName = q.ColumnText(1);
        e.score = q.ColumnInt(2);
        e.timeUnix = q.ColumnInt(3);
        e.isLocalPlayer = e.playerId == options_.playerId;
        // Relies on the query's descending order, which puts equal scores side by side. Scores
        // 900, 700, 700, 400 get ranks 1, 2, 2, 4: a tie copies the rank before it, a lower score
        // takes the entry count plus one.
        bool tie = !entries.empty() && entries.back().score == e.score;
        e.rank = tie ? entries.back().rank : int(entries.size()) + 1;
        entries.push_back(std::move(e));
    }
    if (!q.ok())
        engine::Log::Error("game services file '{}': reading the leaderboard failed: {}", path_,
                           sqlite3_errmsg(db_));
    return entries;
}

std::vector<LocalGameServices::AchievementEntry> LocalGameServices::Achievements() const {
    std::vector<AchievementEntry> entries;
    Statement q(db_,
                "SELECT achievement, progress, unlocked FROM achievements WHERE player_id = ?1 "
                "ORDER BY achievement");
    q.Text(1, options_.playerId);
    while (q.Step()) {
        AchievementEntry e;
        e.achievementId = q.ColumnText(0);
        e.progress = q.ColumnReal(1);
        // A NULL time is what marks an achievement as locked; the progress value is not consulted.
        e.unlocked = !q.ColumnIsNull(2);
        e.unlockTimeUnix = e.unlocked ? q.ColumnInt(2) : 0;
        entries.push_back(std::move(e));
    }
    if (!q.ok())
        engine::Log::Error("game services file '{}': reading the achievements failed: {}", path_,
                           sqlite3_errmsg(db_));
    return entries;
}

// ---- reports

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
    // Activation is tested at the call, so an Activate before delivery does not rescue this
    // report. The false answer is queued as well, so done does not run inside the call.
    if (!activated_) {
        if (done) Post([done = std::move(done)] { done(false); });
        return;
    }
    Post([this, achievementId, progress, done = std::move(done)] {
        // Finiteness must be settled before the clamp in StoreProgress: infinity would clamp to
        // 100 and unlock the achievement, and NaN would pass through the clamp unchanged.
        bool ok = IsSignedIn() && !achievementId.empty() && std::isfinite(progress) &&
                  StoreProgress(achievementId, progress);
        Debug(fmt::format("progress {} for '{}': {}", progress, achievementId, ok ? "recorded" : "refused"));
        if (done) done(ok);
    });
}

// One upsert inserts or merges. Progress does not go down and the first unlock time stays: 40 then
// 25 leaves 40, and a second 100 keeps the first time. A report of 150 is clamped to 100 and so
// unlocks.
bool LocalGameServices::StoreProgress(const std::string& achievementId, double progress) {
    progress = std::clamp(progress, 0.0, 100.0);
    Statement q(
        db_,
        "INSERT INTO achievements(achievement, player_id, progress, unlocked) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(achievement, player_id) DO UPDATE SET "
        "progress = max(progress, excluded.progress), unlocked = coalesce(unlocked, excluded.unlocked)");
    q.Text(1, achievementId).Text(2, options_.playerId).Real(3, progress);
    if (progress >= 100.0)
        q.Int(4, NowUnixMs() / 1000);
    else
        q.Null(4);
    if (q.Run()) return Committed();
    LogWriteFailure("recording an achievement");
    return false;
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    if (!activated_) {
        if (done) Post([done = std::move(done)] { done(false); });
        return;
    }
    Post([this, score, leaderboardId, done = std::move(done)] {
        bool ok = IsSignedIn() && !leaderboardId.empty() && StoreScore(leaderboardId, score);
        Debug(fmt::format("score {} on '{}': {}", score, leaderboardId, ok ? "posted" : "refused"));
        if (done) done(ok);
    });
}

// The update runs when the new score is strictly higher. With 500 stored, posting 300 or 500
// changes nothing, so an equal score keeps its earlier time and its place among ties. The
// statement still completes, so the answer is true.
bool LocalGameServices::StoreScore(const std::string& leaderboardId, int64_t score) {
    // A leaderboard keeps each player's best.
    Statement q(
        db_,
        "INSERT INTO scores(leaderboard, player_id, player_name, score, posted) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(leaderboard, player_id) DO UPDATE SET score = excluded.score, "
        "player_name = excluded.player_name, posted = excluded.posted WHERE excluded.score > scores.score");
    q.Text(1, leaderboardId).Text(2, options_.playerId).Text(3, options_.playerName).Int(4, score);
    q.Int(5, NowUnixMs() / 1000);
    if (q.Run()) return Committed();
    LogWriteFailure("posting a score");
    return false;
}

// ---- saved games

std::optional<SavedGameStatus> LocalGameServices::SavedGameRefusal() const {
    if (!activated_ || !config_.enableSavedGames) return SavedGameStatus::InternalError;
    if (!IsSignedIn()) return SavedGameStatus::AuthenticationError;
    return std::nullopt;
}

bool LocalGameServices::IsOpenHandle(const SavedGameHandle& game) const {
    // Ids start at 1 and a failed open hands out 0, so 0 marks a handle that was not opened.
    return game.id != 0 && openHandles_.count(game.id) != 0;
}

// The caller supplies the id, as the table holds none. A name without a row is no error: the
// handle comes back with an empty description and zero times. Null means the query itself failed.
std::optional<SavedGameHandle> LocalGameServices::LoadMetadata(const std::string& name, uint64_t id) const {
    Statement q(
        db_,
        "SELECT description, play_time_ms, modified_ms FROM saved_games WHERE name = ?1 AND player_id = ?2");
    q.Text(1, name).Text(2, options_.playerId);
    SavedGameHandle game{name, id, {}, 0, 0};
    if (q.Step()) {
        game.description = q.ColumnText(0);
        game.playTimeMs = q.ColumnInt(1);
        game.lastModifiedUnixMs = q.ColumnInt(2);
    }
    if (!q.ok()) {
        engine::Log::Error("game services file '{}': reading saved game '{}' failed: {}", path_, name,
                           sqlite3_errmsg(db_));
        return std::nullopt;
    }
    return game;
}

void LocalGameServices::OpenSavedGame(const std::string& name, SavedGameSource source,
                                      SavedGameConflictRule rule,
                                      std::function<void(SavedGameStatus, const SavedGameHandle&)> done) {
    // One copy lives here, so there is never a cache to skip nor a conflict to settle.
    (void)source;
    (void)rule;
    Post([this, name, done = std::move(done)] {
        std::optional<SavedGameStatus> refusal = options_.failOpen ? options_.failOpen : SavedGameRefusal();
        if (!refusal && !ValidSavedGameName(name)) refusal = SavedGameStatus::BadInputError;
        std::optional<SavedGameHandle> game;
        if (!refusal) {
            game = LoadMetadata(name, nextHandleId_);
            if (!game) refusal = SavedGameStatus::InternalError;
        }
        if (refusal) {
            Debug(fmt::format("open of '{}': {}", name, SavedGameStatusName(*refusal)));
            if (done) done(*refusal, SavedGameHandle{name, 0, {}, 0, 0});
            return;
        }
        // The id already given to LoadMetadata is registered and used up here, so a failed open
        // consumes none.
        openHandles_.insert(nextHandleId_++);
        Debug(fmt::format("opened '{}'", name));
        if (done) done(SavedGameStatus::Success, *game);
    });
}

void LocalGameServices::ReadSavedGame(
    const SavedGameHandle& game, std::function<void(SavedGameStatus, const std::optional<Bytes>&)> done) {
    Post([this, game, done = std::move(done)] {
        std::optional<SavedGameStatus> refusal = options_.failRead ? options_.failRead : SavedGameRefusal();
        if (!refusal && !IsOpenHandle(game)) refusal = SavedGameStatus::BadInputError;
        std::optional<Bytes> data;
        if (!refusal) {
            Statement q(db_, "SELECT data FROM saved_games WHERE name = ?1 AND player_id = ?2");
            q.Text(1, game.name).Text(2, options_.playerId);
            // No row leaves data empty while the status stays Success, which is how a caller
            // learns that an opened game has not been written yet.
            if (q.Step()) data = q.ColumnBlob(0);
            if (!q.ok()) {
                engine::Log::Error("game services file '{}': reading saved game '{}' failed: {}", path_,
                                   game.name, sqlite3_errmsg(db_));
                refusal = SavedGameStatus::InternalError;
                data.reset();
            }
        }
        Debug(fmt::format("read of '{}': {}", game.name,
                          refusal ? SavedGameStatusName(*refusal)
                          : data  ? "data"
                                  : "nothing stored"));
        if (done) done(refusal.value_or(SavedGameStatus::Success), data);
    });
}

// Fields absent from change are bound as NULL. On insert, coalesce turns a missing description or
// play time into '' or 0; on update the stored value stays. The update reads ?4 and ?6 because
// excluded already holds those defaults: a stored play time of 5000 would become 0 through
// excluded.play_time_ms.
bool LocalGameServices::StoreSavedGame(const std::string& name, const SavedGameChange& change,
                                       const Bytes& data) {
    Statement q(
        db_,
        "INSERT INTO saved_games(name, player_id, data, description, cover, play_time_ms, modified_ms) "
        "VALUES(?1, ?2, ?3, coalesce(?4, ''), ?5, coalesce(?6, 0), ?7) "
        "ON CONFLICT(name, player_id) DO UPDATE SET data = excluded.data, "
        "description = coalesce(?4, description), cover = CASE WHEN ?8 THEN ?5 ELSE cover END, "
        "play_time_ms = coalesce(?6, play_time_ms), modified_ms = excluded.modified_ms");
    q.Text(1, name).Text(2, options_.playerId).Blob(3, data);
    if (change.description)
        q.Text(4, *change.description);
    else
        q.Null(4);
    if (change.coverImage)
        q.Blob(5, *change.coverImage);
    else
        q.Null(5);
    if (change.playTimeMs)
        q.Int(6, *change.playTimeMs);
    else
        q.Null(6);
    // ?8 tells an absent cover, which keeps the stored one, from a given cover, which replaces it
    // even when empty.
    q.Int(7, NowUnixMs()).Int(8, change.coverImage ? 1 : 0);
    if (q.Run()) return Committed();
    LogWriteFailure(fmt::format("writing saved game '{}'", name).c_str());
    return false;
}

void LocalGameServices::CommitSavedGame(const SavedGameHandle& game, const SavedGameChange& change,
                                        const Bytes& data,
                                        std::function<void(SavedGameStatus, const SavedGameHandle&)> done) {
    // Handle, change and bytes are copied into the callback, because the caller's references may
    // not outlive the call.
    Post([this, game, change, data, done = std::move(done)] {
        std::optional<SavedGameStatus> refusal =
            options_.failCommit ? options_.failCommit : SavedGameRefusal();
        if (!refusal && !IsOpenHandle(game)) refusal = SavedGameStatus::BadInputError;
        if (!refusal && !StoreSavedGame(game.name, change, data)) refusal = SavedGameStatus::InternalError;
        SavedGameHandle result = game;
        if (!refusal) {
            // Success closes the handle, so a second commit with it gets BadInputError and the
            // game must be opened again. After a failed write the id stays, and the same handle
            // can be retried.
            openHandles_.erase(game.id);
            // Rereads the row so the caller sees the merged description and play time. If that
            // read fails the commit still stands, and the handle passed in is returned.
            if (auto stored = LoadMetadata(game.name, game.id)) result = *stored;
        }
        Debug(fmt::format("commit of '{}' ({} bytes): {}", game.name, data.size(),
                          SavedGameStatusName(refusal.value_or(SavedGameStatus::Success))));
        if (done) done(refusal.value_or(SavedGameStatus::Success), result);
    });
}

std::optional<Bytes> LocalGameServices::StoredSavedGame(const std::string& name) const {
    Statement q(db_, "SELECT data FROM saved_games WHERE name = ?1 AND player_id = ?2");
    q.Text(1, name).Text(2, options_.playerId);
    // Needs no activation, sign-in or open handle. A failed query also ends as nothing, without a
    // log line.
    if (q.Step()) return q.ColumnBlob(0);
    return std::nullopt;
}

}  // namespace platform
