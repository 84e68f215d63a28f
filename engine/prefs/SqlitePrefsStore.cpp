#include "engine/prefs/SqlitePrefsStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/WriteThrough.h"

namespace engine {

namespace {

// Long enough to ride out another process's checkpoint, short enough that a stuck lock shows up.
constexpr int kBusyTimeoutMs = 5000;

// IF NOT EXISTS covers another process that makes the table between InspectSchema and this
// statement.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// Resets a statement and drops its bindings when the call using it ends, on every path; a statement
// left stepped would keep its read transaction open and block checkpoints.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        // A reset keeps the bindings, and these point into the caller's strings, so they are
        // dropped before those strings go away.
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// SQLITE_STATIC: the string outlives the statement's use, which ends inside the calling function.
bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before the byte count, because fetching may convert the value and change
    // its length. Using the count keeps text with embedded zero bytes whole; an SQL NULL becomes
    // an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, size_t(bytes)) : std::string();
}

// Reads the schema and writes nothing, so a file that is not ours stays exactly as it was.
// Accepts an empty database (the table is created later) or one whose prefs table has our shape.
bool InspectSchema(sqlite3* db, bool* hasPrefs, std::string* why) {
    *hasPrefs = false;
    // Matters only when there is no prefs table; other tables beside prefs are accepted.
    bool foreign = false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The automatic index of the prefs key has tbl_name prefs, and SQLite's own tables
            // start with sqlite_, so neither counts as foreign.
            std::string type = ColumnText(stmt, 0), name = ColumnText(stmt, 1), table = ColumnText(stmt, 2);
            if (type == "table" && name == "prefs")
                *hasPrefs = true;
            else if (table != "prefs" && name.rfind("sqlite_", 0) != 0)
                foreign = true;
        }
        // SQLITE_DONE is the normal end of the rows; mapping it to SQLITE_OK lets one test below
        // catch errors from both prepare and step.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        *why = DescribeSqliteFailure(db, rc);
        // Finalized after the message is taken, since a later call on the handle may replace its
        // error text.
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    if (!*hasPrefs) {
        if (foreign) *why = "a database with other tables and no prefs table; not a preferences file";
        return !foreign;
    }

    struct Column {
        std::string name, type;
        bool notNull;
        // The column's place in the primary key, counted from 1; 0 means it is not part of the
        // key.
        int pk;
    };
    std::vector<Column> columns;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            columns.push_back({ColumnText(stmt, 1), ColumnText(stmt, 2), sqlite3_column_int(stmt, 3) != 0,
                               sqlite3_column_int(stmt, 5)});
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) *why = DescribeSqliteFailure(db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return false;

    // Setting bit 0x20 turns an ASCII capital into its small letter: 'T' is 0x54 and becomes 0x74,
    // 't'. So TEXT, Text and text all match.
    auto isText = [](const std::string& type) {
        return type.size() == 4 && (type[0] | 0x20) == 't' && (type[1] | 0x20) == 'e' &&
               (type[2] | 0x20) == 'x' && (type[3] | 0x20) == 't';
    };
    // The key's notNull is not tested: kCreateTable does not declare it, so demanding it would
    // reject the store's own files.
    bool shaped = columns.size() == 2 && columns[0].name == "key" && isText(columns[0].type) &&
                  columns[0].pk == 1 && columns[1].name == "value" && isText(columns[1].type) &&
                  columns[1].notNull && columns[1].pk == 0;
    if (!shaped)
        *why = "table prefs has an unexpected shape (expected key TEXT PRIMARY KEY, value TEXT NOT NULL)";
    return shaped;
}

PrefsFailure KindOf(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC)
        return PrefsFailure::DiskFull;
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return PrefsFailure::DiskFull;
        case SQLITE_READONLY:
            return PrefsFailure::ReadOnly;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return PrefsFailure::Damaged;
        default:
            return PrefsFailure::Other;
    }
}

// A file name as the path of a "file:" URI: every byte but the plain ones escaped, so '%', '?' and '#'
// in a folder's name stay part of it.
std::string UriPath(const std::string& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string UtcStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    // Gives 16 characters without colons or spaces, fit for a file name. Two stamps within one
    // second are equal, which SetAsideFile has to allow for.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

constexpr const char* kDamagedMark = "the database is damaged";
constexpr const char* kNotDatabase = "not an SQLite database";

}  // namespace

sqlite3* OpenSqliteFile(const std::string& path, std::string* why) {
    if (path != ":memory:") {
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) {
            *why = fmt::format("cannot create directory '{}': {}", parent.string(), ec.message());
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *why = fmt::format("cannot open: {}", db ? DescribeSqliteFailure(db, rc) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

bool MakeSqliteFileDurable(sqlite3* db, std::string* why) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        *why = "the file is read-only";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the folder lives in memory and is copied to IndexedDB file by file after each
    // commit. With a rollback journal a committed file is whole by itself (the journal is gone by then),
    // so each copy holds one file per store; a log would add two more files (the log and its shared
    // memory, over emulated mmap) whose copy must match the main file's, for concurrency that a single
    // tab never has.
    if (!ExecSqlite(db, "PRAGMA journal_mode=DELETE", why)) {
        *why = "cannot switch to a rollback journal: " + *why;
        return false;
    }
#else
    if (!ExecSqlite(db, "PRAGMA journal_mode=WAL", why)) {
        *why = "cannot switch to write-ahead logging: " + *why;
        return false;
    }
#endif
    return ExecSqlite(db, "PRAGMA synchronous=FULL", why);
}

std::string DescribeSqliteFailure(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_NOTADB) return kNotDatabase;
    // SQLite calls a write the disk refused for want of room an I/O error; the player needs the reason.
    if ((rc & 0xff) == SQLITE_FULL ||
        ((rc & 0xff) == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC))
        return "no space left on the disk";
    if ((rc & 0xff) == SQLITE_CORRUPT) return fmt::format("{} ({})", kDamagedMark, sqlite3_errmsg(db));
    return sqlite3_errmsg(db);
}

bool ExecSqlite(sqlite3* db, const char* sql, std::string* why) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    *why = DescribeSqliteFailure(db, rc);
    return false;
}

SqlitePrefsStore::SqlitePrefsStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    CloseHandle();
}

void SqlitePrefsStore::CloseHandle() {
    // Statements go first: sqlite3_close_v2 keeps a connection alive in the background until its
    // last statement is finalized.
    for (sqlite3_stmt** stmt : {&get_, &set_, &delete_, &deleteAll_, &keys_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    // With the pointers null, a second call does nothing, as when the destructor runs after an
    // earlier close.
    db_ = nullptr;
}

bool SqlitePrefsStore::Setup(std::string* why) {
    bool hasPrefs = false;
    if (!InspectSchema(db_, &hasPrefs, why)) return false;
    if (readOnly_) {
        // A file without our table reads as empty; a temporary table stands in for it.
        if (!hasPrefs &&
            !ExecSqlite(db_, "CREATE TEMP TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", why))
            return false;
        return PrepareStatements(why);
    }
    if (!MakeSqliteFileDurable(db_, why)) return false;
    if (!hasPrefs && !ExecSqlite(db_, kCreateTable, why)) {
        *why = "cannot create the prefs table: " + *why;
        return false;
    }
    return PrepareStatements(why);
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SqlitePrefsStore> {
        if (error) *error = fmt::format("prefs file '{}': {}", path, why);
        return nullptr;
    };
    if (path.empty()) return fail("no file name given");

    std::string why;
    sqlite3* db = OpenSqliteFile(path, &why);
    if (!db) return fail(why);
    // The store owns the handle from here on, so every failure below closes it.
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, db));
    if (!store->Setup(&why)) return fail(why);
    store->NoteFileId();
    return store;
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenReadOnly(const std::string& path,
                                                                 std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SqlitePrefsStore> {
        if (error) *error = fmt::format("prefs file '{}': {}", path, why);
        return nullptr;
    };
    if (path.empty()) return fail("no file name given");
    std::string why;
    // Without a log beside it, nobody has written since the last clean close and the main file is all
    // there is: read it as it stands, which makes no log or shared-memory file (and needs none, on a
    // read-only folder). With a log, its committed writes count, so read through it.
    std::error_code ec;
    const bool logged = std::filesystem::exists(path + "-wal", ec);
    const char* modes[] = {"mode=ro", "immutable=1"};
    if (!logged) std::swap(modes[0], modes[1]);
    for (const char* mode : modes) {
        sqlite3* db = nullptr;
        const std::string uri = fmt::format("file:{}?{}", UriPath(path), mode);
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            why = fmt::format("cannot open: {}", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            continue;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, db));
        store->readOnly_ = true;
        if (store->Setup(&why)) return store;
        if (why.find(kDamagedMark) != std::string::npos || why.find("not an SQLite") != std::string::npos)
            break;
    }
    return fail(why);
}

bool SqlitePrefsStore::IsDamageError(const std::string& error) {
    // At the store's own path, a file that is no database at all is one whose header was damaged.
    return error.find(kDamagedMark) != std::string::npos || error.find(kNotDatabase) != std::string::npos;
}

void SqlitePrefsStore::Failed(int rc) {
    failure_ = readOnly_ ? PrefsFailure::ReadOnly : KindOf(db_, rc);
}

std::string SqlitePrefsStore::SetAsideDamaged() {
    if (path_ == ":memory:" || readOnly_ || !db_) return {};
    // Whatever still reads goes over to the fresh file.
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& key : Keys())
        if (std::optional<std::string> value = Get(key)) values.emplace_back(key, std::move(*value));
    CloseHandle();

    const std::string kept = SetAsideFile(path_, &lastError_);

    std::string why;
    db_ = kept.empty() ? nullptr : OpenSqliteFile(path_, &why);
    fileId_.reset();
    if (db_ && Setup(&why)) {
        NoteFileId();
    } else {
        // No file to go on with: play goes on in memory, and every save says it failed.
        if (db_) CloseHandle();
        Log::Error("prefs file '{}': no fresh file could be made ({}); going on in memory", path_, why);
        db_ = OpenSqliteFile(":memory:", &why);
        readOnly_ = false;
        if (db_) Setup(&why);
        if (!kept.empty()) failure_ = PrefsFailure::Other;
    }
    for (const auto& [key, value] : values) Set(key, value);
    return kept;
}

std::string SqlitePrefsStore::SetAsideFile(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    const std::string stamped = path + ".damaged-" + UtcStamp();
    std::string kept = stamped;
    std::error_code ec;
    for (int n = 2; fs::exists(kept, ec); ++n) kept = fmt::format("{}.{}", stamped, n);
    fs::rename(path, kept, ec);
    if (ec) {
        if (error) *error = fmt::format("cannot keep the damaged '{}' as '{}': {}", path, kept, ec.message());
        return {};
    }
    // The log and shared memory belong to the damaged file; they must not be applied to a new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, kept + suffix, ignored);
    }
    SavedToDataFolder();
    return kept;
}

// A write that needs more pages than this fails with SQLITE_FULL, like a full disk. SQLite does
// not set the limit below the current size of the database.
bool SqlitePrefsStore::LimitPagesForTesting(int pages) {
    std::string why;
    return ExecSqlite(db_, fmt::format("PRAGMA max_page_count={}", pages).c_str(), &why);
}

// Preparing compiles against the schema, so the prefs table must exist by now. After a failure,
// the statements already prepared stay in their fields until CloseHandle finalizes them.
bool SqlitePrefsStore::PrepareStatements(std::string* error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            *error = fmt::format("cannot prepare statement: {}", sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

bool SqlitePrefsStore::StillAtPath() const {
    if (!fileId_) return true;
    struct stat now {};
    return ::stat(path_.c_str(), &now) == 0 && now.st_dev == fileId_->first && now.st_ino == fileId_->second;
}

void SqlitePrefsStore::NoteFileId() {
    struct stat st {};
    fileId_.reset();
    if (path_ != ":memory:" && ::stat(path_.c_str(), &st) == 0) fileId_ = std::pair{st.st_dev, st.st_ino};
}

bool SqlitePrefsStore::RunWrite(sqlite3_stmt* stmt, const char* what) {
    if (readOnly_) {
        failure_ = PrefsFailure::ReadOnly;
        lastError_ = fmt::format("{} in '{}' failed: opened for reading only", what, path_);
        return false;
    }
    // A deleted file takes every write and keeps none: the data folder went away under the game.
    if (!StillAtPath()) {
        failure_ = PrefsFailure::Other;
        lastError_ = fmt::format(
            "{} in '{}' failed: the file is gone (its data folder was deleted or moved "
            "while the game ran)",
            what, path_);
        return false;
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        failure_ = PrefsFailure::None;
        if (path_ != ":memory:") SavedToDataFolder();
        return true;
    }
    Failed(rc);
    lastError_ = fmt::format("{} in '{}' failed: {}", what, path_, DescribeSqliteFailure(db_, rc));
    sqlite3_reset(stmt);
    // Some errors (a full disk, an I/O error) can leave a transaction open; end it so the file and the
    // next call see the last committed state.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::optional<std::string> SqlitePrefsStore::Get(const std::string& key) {
    StatementUse use(get_);
    int rc = BindText(get_, 1, key) ? sqlite3_step(get_) : SQLITE_TOOBIG;
    failure_ = PrefsFailure::None;
    if (rc == SQLITE_ROW) return ColumnText(get_, 0);
    if (rc != SQLITE_DONE) {
        Failed(rc);
        lastError_ = fmt::format("reading from '{}' failed: {}", path_, DescribeSqliteFailure(db_, rc));
        Log::Error("prefs file '{}': reading key '{}' failed: {}", path_, key,
                   DescribeSqliteFailure(db_, rc));
    }
    return std::nullopt;
}

bool SqlitePrefsStore::Set(const std::string& key, const std::string& value) {
    StatementUse use(set_);
    // If a text cannot be bound, for example because it exceeds SQLite's length limit, nothing is
    // stepped and the stored value stays.
    if (!BindText(set_, 1, key) || !BindText(set_, 2, value)) {
        failure_ = PrefsFailure::Other;
        lastError_ = fmt::format("writing to '{}' failed: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    return RunWrite(set_, "writing");
}

bool SqlitePrefsStore::Delete(const std::string& key) {
    StatementUse use(delete_);
    if (!BindText(delete_, 1, key)) {
        lastError_ = fmt::format("deleting in '{}' failed: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    // Deleting a missing key ends in SQLITE_DONE like any other delete, so it succeeds.
    return RunWrite(delete_, "deleting");
}

bool SqlitePrefsStore::DeleteAll() {
    StatementUse use(deleteAll_);
    return RunWrite(deleteAll_, "deleting everything");
}

bool SqlitePrefsStore::Flush() {
    // Writes are committed already; folding the log into the main file just keeps it short.
    if (readOnly_) return true;
    // PASSIVE copies what it can without waiting for readers or writers; the rest stays in the log
    // for a later checkpoint.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    lastError_ = fmt::format("checkpoint of '{}' failed: {}", path_, DescribeSqliteFailure(db_, rc));
    return false;
}

std::vector<std::string> SqlitePrefsStore::Keys() {
    StatementUse use(keys_);
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) keys.push_back(ColumnText(keys_, 0));
    failure_ = PrefsFailure::None;
    if (rc != SQLITE_DONE) {
        Failed(rc);
        lastError_ = fmt::format("listing keys in '{}' failed: {}", path_, DescribeSqliteFailure(db_, rc));
        Log::Error("prefs file '{}': listing keys failed: {}", path_, DescribeSqliteFailure(db_, rc));
        // A list that was cut short is dropped, so it cannot be taken for the full set of keys.
        return {};
    }
    return keys;
}

// Successful calls do not clear this text, so it is meaningful only right after a failure.
std::string SqlitePrefsStore::LastError() const {
    return lastError_;
}

}  // namespace engine
