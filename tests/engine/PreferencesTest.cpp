/*
 * Exercises the saved preferences against real SQLite files in a fresh temporary directory, and
 * the lookup of the data directory. The static Preferences calls go to the store last given to
 * SetStore, so tests move between file and memory by swapping it. Tests about the file itself open
 * SqlitePrefsStore directly, and plain SQLite connections build or inspect files without it. The
 * last test forks writers and kills them to see what is left on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// function returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file with a plain connection, bypassing the store, to build files of other shapes.
void RawExec(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives exactly "ok" for a sound database. Problem rows are appended to the same string, and a
// query that fails outright leaves it empty, so both differ from "ok".
std::string IntegrityCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "null";
            // A nonzero return would make sqlite3_exec stop before the remaining rows.
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
        std::string pattern = testing::TempDir() + "prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Neither folder exists yet, so opening file_ also requires the store to create missing
        // parents.
        file_ = dir_ / "nested" / "deeper" / kPrefsFileName;
    }
    void TearDown() override {
        // Lets go of the file before its directory is removed, and keeps one test's store from
        // reaching the next.
        Preferences::SetStore(nullptr);
        fs::remove_all(dir_);
    }

    // On failure this records a non-fatal error and returns null, so a caller that must not go on
    // needs its own ASSERT.
    std::unique_ptr<SqlitePrefsStore> OpenStore(const fs::path& path) {
        std::string error;
        auto store = SqlitePrefsStore::Open(path.string(), &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // Calling this again acts as a reopen. The argument is evaluated first, so the new connection
    // opens while the previous store is still in place.
    void UseSqlite() { Preferences::SetStore(OpenStore(file_)); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferencesTest, ValuesSurviveClosingAndReopeningTheFile) {
    UseSqlite();
    // Without this check a failed open would let the following writes and reads run on an
    // in-memory store.
    ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(Preferences::Store()), nullptr);
    EXPECT_TRUE(Preferences::SetString("UserData", "profile text"));
    EXPECT_TRUE(Preferences::SetString("UserData", "newer profile text"));
    EXPECT_TRUE(Preferences::SetInt("Stage", -42));
    EXPECT_TRUE(Preferences::SetFloat("Volume", 0.1f));
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetStore(nullptr);
    EXPECT_FALSE(Preferences::HasKey("UserData")) << "a fresh in-memory store replaces the closed file";

    UseSqlite();
    EXPECT_EQ(Preferences::GetString("UserData"), "newer profile text");
    EXPECT_EQ(Preferences::GetInt("Stage"), -42);
    // Compared exactly: 0.1f has no finite binary form, so the saved form must keep enough digits
    // to give back the same float.
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.1f);
    // Keys come back sorted, not in the order written, and the key written twice appears once.
    EXPECT_EQ(Preferences::Store()->Keys(), (std::vector<std::string>{"Stage", "UserData", "Volume"}));
}

TEST_F(PreferencesTest, AwkwardKeysAndValuesRoundTripThroughTheFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"quote'single", "it's"},
        {"quote\"double", "say \"hi\""},
        {"'); DROP TABLE prefs; --", "'; DELETE FROM prefs WHERE '1'='1"},
        {"like%_*?", "?1 ?2 :name @x $y"},
        {"back\\slash", "line1\nline2\ttab\r\n"},
        {"한글 키", "日本語の値 ✓ émoji 😀"},
        {"", "empty key"},
        {"empty value", ""},
        {"long", std::string(200000, 'x') + "end"},
    };
    {
        // The inner scope closes this store, so the reads below come from a newly opened one.
        auto store = OpenStore(file_);
        for (const auto& [key, value] : cases) ASSERT_TRUE(store->Set(key, value)) << store->LastError();
    }
    auto store = OpenStore(file_);
    std::vector<std::string> keys;
    for (const auto& [key, value] : cases) {
        // Get returns an optional, so the empty value passes only if its key was really found.
        EXPECT_EQ(store->Get(key), value) << "key: " << key;
        keys.push_back(key);
    }
    // std::string orders by unsigned bytes, so Keys must do the same: the empty key first, the
    // Korean one after all the ASCII keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(store->Keys(), keys);
}

TEST_F(PreferencesTest, DeleteRemovesKeysAndStaysDeletedAfterReopening) {
    UseSqlite();
    Preferences::SetString("a", "1");
    Preferences::SetString("b", "2");
    Preferences::SetString("c", "3");
    EXPECT_TRUE(Preferences::DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(Preferences::DeleteKey("never there"));
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetString("b", "fallback"), "fallback");

    UseSqlite();
    EXPECT_EQ(Preferences::Store()->Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(Preferences::DeleteAll());
    UseSqlite();
    EXPECT_TRUE(Preferences::Store()->Keys().empty());
    EXPECT_TRUE(Preferences::SetString("a", "again")) << "the table survives DeleteAll";
}

TEST_F(PreferencesTest, FilesThatAreNotOursAreRefusedAndLeftUntouched) {
    // make builds the file at the given path; reason is text the error must contain along with
    // that path.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"short text", [](const fs::path& p) { WriteFile(p, "volume=3\n"); }, "not an SQLite database"},
        {"long text", [](const fs::path& p) { WriteFile(p, std::string(8192, 'z')); },
         "not an SQLite database"},
        {"other database", [](const fs::path& p) { RawExec(p, "CREATE TABLE scores(name TEXT, score INT)"); },
         "no prefs table"},
        {"prefs of another shape", [](const fs::path& p) { RawExec(p, "CREATE TABLE prefs(a INTEGER)"); },
         "unexpected shape"},
        {"blob values",
         [](const fs::path& p) {
             // Table and column names are those of a key and value store here; the BLOB type is
             // what gets it refused.
             RawExec(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value BLOB NOT NULL)");
         },
         "unexpected shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = dir_ / (std::string(c.name) + ".sqlite3");
        c.make(path);
        // Taken after make and before Open, so any byte the refusal changes shows up.
        const std::string before = ReadFile(path);

        std::string error;
        EXPECT_EQ(SqlitePrefsStore::Open(path.string(), &error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(ReadFile(path) == before) << "the refused file was changed";
        // Side files like these would show that the store began journalling before it had decided
        // to refuse.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(path.string() + suffix));
    }
}

TEST_F(PreferencesTest, EmptyFileAndInMemoryDatabaseOpen) {
    // SQLite treats a zero-length file as a new, empty database, so it must open where the short
    // text file is refused.
    WriteFile(dir_ / "empty.sqlite3", "");
    auto empty = OpenStore(dir_ / "empty.sqlite3");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Set("k", "v"));

    auto memory = OpenStore(":memory:");
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(memory->Set("k", "v"));
    EXPECT_EQ(memory->Get("k"), "v");
}

TEST_F(PreferencesTest, FailedWriteLogsTheKeyButNeverTheValueAndKeepsTheOldValue) {
    auto owned = std::make_unique<MemoryPrefsStore>();
    // SetStore takes ownership, so this plain pointer is kept to switch failures on later. It is
    // valid only while that store stays installed.
    MemoryPrefsStore* store = owned.get();
    Preferences::SetStore(std::move(owned));
    ASSERT_TRUE(Preferences::SetString("token", "old-secret"));

    store->SetFailWrites(true);
    LogCapture log;
    EXPECT_FALSE(Preferences::SetString("token", "new-secret"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("token"));
    // Both the old and the new value contain "secret", so one search covers both.
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_EQ(Preferences::GetString("token"), "old-secret");

    EXPECT_FALSE(Preferences::SetInt("count", 7));
    EXPECT_FALSE(Preferences::HasKey("count"));
    EXPECT_FALSE(Preferences::DeleteKey("token"));
    EXPECT_EQ(Preferences::GetString("token"), "old-secret");
    // One error for each failed call: SetString, SetInt and DeleteKey. The reads in between add
    // none.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(PreferencesTest, NumbersThatDoNotParseReadAsTheDefault) {
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<float> asFloat;
    };
    // The whole text has to parse: a leading space or trailing letters give the default. "1.5" is
    // a float but no int, and "99999999999" is too big for an int yet fits a float.
    const std::vector<Case> cases = {
        {"12", 12, 12.0f}, {"-3", -3, -3.0f}, {"1.5", std::nullopt, 1.5f},         {"12abc", {}, {}},
        {"", {}, {}},      {" 4", {}, {}},    {"99999999999", {}, 99999999999.0f}, {"abc", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Preferences::SetString("n", c.text);
        LogCapture quiet;
        // No case parses to 77 or 0.25, so a default cannot be mistaken for a parsed value.
        EXPECT_EQ(Preferences::GetInt("n", 77), c.asInt.value_or(77));
        EXPECT_EQ(Preferences::GetFloat("n", 0.25f), c.asFloat.value_or(0.25f));
    }
    EXPECT_EQ(Preferences::GetInt("missing", 5), 5);
}

// Sets an environment variable (nullptr unsets it) and puts the old state back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which is kept apart from one set to an
        // empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers here pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        std::optional<std::string> override;
        const char* xdg;
        const char* expected;
    };
    // A relative override is used as given, but a relative XDG path is ignored in favour of HOME.
    // An empty override or XDG value counts as not set.
    const std::vector<Case> cases = {
        {"/srv/raid", "/xdg", "/srv/raid"},
        {"relative/dir", nullptr, "relative/dir"},
        {std::nullopt, "/xdg", "/xdg/desk-raid"},
        {std::nullopt, "relative/xdg", "/home/u/.local/share/desk-raid"},
        {std::nullopt, "", "/home/u/.local/share/desk-raid"},
        {std::nullopt, nullptr, "/home/u/.local/share/desk-raid"},
        {"", "/xdg", "/xdg/desk-raid"},
    };
    ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.override.value_or("(none)")) + " / " + (c.xdg ? c.xdg : "(unset)"));
        // Destroyed at the end of each pass, so every case starts from the outside value.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(ResolveDataDirectory(c.override), fs::path(c.expected));
    }
}

// Each value carries its iteration twice around a long padding, so a torn write cannot pass as whole.
std::string CrashValue(long i) {
    // For i = 12 this gives "v12|", then 3012 times 'm', then "|12". Length and letter both vary
    // with i, so pieces of two different writes are unlikely to match.
    return "v" + std::to_string(i) + "|" + std::string(3000 + i % 997, char('a' + i % 26)) + "|" +
           std::to_string(i);
}

// Reads the iteration from the front, then rebuilds the full value and compares. The key must fit
// too: v12 belongs under k2. After the first check, iteration is set even when the result is
// false.
bool IsCrashValue(const std::string& key, const std::string& value, long* iteration) {
    if (value.size() < 2 || value[0] != 'v') return false;
    char* end = nullptr;
    long i = std::strtol(value.c_str() + 1, &end, 10);
    *iteration = i;
    return *end == '|' && key == "k" + std::to_string(i % 10) && value == CrashValue(i);
}

TEST_F(PreferencesTest, KillingAWriterLeavesOldOrNewValuesAndADatabaseThatOpens) {
    const long kRoundSpan = 100'000'000;
    const int delaysMs[] = {0, 1, 3, 7, 15, 30, 60, 120};
    for (int round = 0; round < int(std::size(delaysMs)); ++round) {
        SCOPED_TRACE("kill after " + std::to_string(delaysMs[round]) + " ms");
        // Each round has its own range of iterations, round 3 starting at 300,000,000, so a value
        // left by an earlier round is always below first.
        const long first = round * kRoundSpan;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = SqlitePrefsStore::Open(file_.string(), nullptr);
            // _exit ends the child without running the test program's exit handlers or flushing
            // its copied output buffers. The differing codes appear in the status the parent
            // prints.
            if (!store) _exit(2);
            for (long i = first; i < first + kRoundSpan; ++i) {
                if (!store->Set("k" + std::to_string(i % 10), CrashValue(i))) _exit(3);
                // Tell the parent the first write is committed; from then on it may kill us.
                if (i == first && write(ready[1], "x", 1) != 1) _exit(4);
            }
            _exit(0);
        }
        // The parent must drop its own write end: otherwise, if the child died early, read would
        // wait forever instead of returning 0.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[round]));
        // Killed and reaped before started is checked, so a failing assertion cannot leave the
        // child running.
        kill(child, SIGKILL);
        int status = 0;
        // Once this returns the writer is gone and its file locks are released, so the store can
        // be reopened.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "writer failed before its first write, status " << status;
        // A child that exited by itself, even with code 0, fails here because the kill was not
        // what ended it.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        auto store = OpenStore(file_);
        ASSERT_NE(store, nullptr);
        // The file is shared by all rounds, so this also rechecks values that earlier rounds left
        // behind.
        for (const std::string& key : store->Keys()) {
            std::string value = store->Get(key).value_or("");
            long iteration = -1;
            EXPECT_TRUE(IsCrashValue(key, value, &iteration)) << key << " holds a torn value";
        }
        // The first write of this round was committed before the kill, so it (or a later one) must be there.
        long latest = -1;
        // Later writes to this key carry a higher iteration, so anything below first would mean
        // the committed write was lost.
        const std::string firstKey = "k" + std::to_string(first % 10);
        ASSERT_TRUE(IsCrashValue(firstKey, store->Get(firstKey).value_or(""), &latest));
        EXPECT_GE(latest, first);
        // Closes the store so that the next fork does not copy an open SQLite connection into the
        // child.
        store.reset();
        EXPECT_EQ(IntegrityCheck(file_), "ok");
    }
}

}  // namespace
}  // namespace engine
