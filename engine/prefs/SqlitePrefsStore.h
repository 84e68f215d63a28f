#pragma once
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Opening steps shared by every SQLite file the game keeps (prefs here, the local game services).
//
// Opens or creates the file at path (":memory:" for a private in-memory database), making its directory
// first, with extended result codes and a busy timeout. On failure returns null with the reason in
// *why; the handle SQLite may have made is closed.
sqlite3* OpenSqliteFile(const std::string& path, std::string* why);
// Refuses a read-only file and switches to WAL with synchronous=FULL, so each committed write
// survives a crash or a power cut (in the browser: a rollback journal, see the source). Call it only
// once the schema has been checked.
bool MakeSqliteFileDurable(sqlite3* db, std::string* why);
// Says why a call returning rc failed, naming a non-database or damaged file as such.
std::string DescribeSqliteFailure(sqlite3* db, int rc);
// Runs SQL that returns no rows; on failure puts the reason in *why.
bool ExecSqlite(sqlite3* db, const char* sql, std::string* why);

// Preferences in one SQLite file, table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Each Set/Delete/DeleteAll is a single statement in its own transaction, committed before the call
// returns. The file runs in WAL mode with synchronous=FULL: a process killed at any moment leaves every
// key with its old or its new value and a database that opens (the next open rolls the log forward or
// drops the unfinished tail), and a committed write also survives a power cut.
//
// Open never changes a file it does not recognise: a non-database, or a database whose prefs table has
// another shape (or that holds other tables but no prefs table), is refused with a message naming the
// file. ":memory:" opens a private in-memory database.
//
// A file SQLite reports as damaged (on open, a read or a write) is never written over: the game calls
// SetAsideDamaged, which renames it (with its log) to "<file>.damaged-<UTC yyyyMMddTHHmmssZ>" and
// goes on in a fresh file holding every value that still read.
//
// One connection, used from the thread that owns the store.
class SqlitePrefsStore final : public PrefsStore {
public:
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, std::string* error);
    // Reads only, never creates, changes or takes over a file: works on a read-only folder or a full
    // disk. A file without the prefs table reads as empty. Every write fails.
    static std::unique_ptr<SqlitePrefsStore> OpenReadOnly(const std::string& path, std::string* error);
    // What Open's error says about the file, so the caller can tell damage (a damaged database, or no
    // database at all: its header is gone) from other trouble.
    static bool IsDamageError(const std::string& error);
    // Renames a damaged file and its log to "<path>.damaged-<stamp>"; returns the new name, or empty
    // with the reason in `error`.
    static std::string SetAsideFile(const std::string& path, std::string* error);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<std::string> Keys() override;
    std::string LastError() const override;
    PrefsFailure LastFailure() const override { return failure_; }
    std::string SetAsideDamaged() override;

    const std::string& path() const { return path_; }
    // Tests: caps the file at `pages` pages, so writes past it fail like a full disk.
    bool LimitPagesForTesting(int pages);

private:
    SqlitePrefsStore(std::string path, sqlite3* db);
    bool PrepareStatements(std::string* error);
    // Schema check, durability and statements on a freshly opened handle.
    bool Setup(std::string* why);
    void CloseHandle();
    void Failed(int rc);
    // Runs a prepared write to completion and resets it; on failure records why and undoes any
    // transaction SQLite left open.
    bool RunWrite(sqlite3_stmt* stmt, const char* what);
    // Whether the path still names the file this connection writes (the folder may have been deleted).
    bool StillAtPath() const;
    void NoteFileId();

    std::string path_;
    sqlite3* db_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    std::string lastError_;
    PrefsFailure failure_ = PrefsFailure::None;
    bool readOnly_ = false;
    std::optional<std::pair<dev_t, ino_t>> fileId_;  // of the file at path_ when it was opened
};

}  // namespace engine
