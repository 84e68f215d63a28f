#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"

extern char** environ;

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDirVariable = "DESKRAID_KILL_CHILD_DIR";
constexpr const char* kFdVariable = "DESKRAID_KILL_CHILD_FD";
constexpr const char* kStartVariable = "DESKRAID_KILL_CHILD_START";

void UsePasswords() {
    CipherSettings::SetForTesting("kill-test-table-password-kill-test-table-password-kill",
                                  "killtestprefspasswordkilltestprefs");
}

// The profile of save number n: its money says which save it is, and its item list changes length,
// so saves move between one and several pages of the file.
UserInfo Profile(int64_t n) {
    UserInfo info;
    info.Init();
    info.GameMoney = n;
    info.ItemList.assign(static_cast<size_t>(n % 300), 7);
    return info;
}

// Run in the child process only (the parent starts this binary with the variables set): saves the
// profile as the game does, over and over, and acknowledges each save once it has returned success.
TEST(ProfileKillTest, DISABLED_SaverChild) {
    const char* dir = std::getenv(kDirVariable);
    if (!dir) GTEST_SKIP() << "started by AKilledSaveLeavesTheLastAcknowledgedProfileOrTheNext";
    const int fd = std::atoi(std::getenv(kFdVariable));
    UsePasswords();
    std::string error;
    auto store = engine::SqlitePrefsStore::Open((fs::path(dir) / engine::kPrefsFileName).string(), &error);
    if (!store) ::_exit(3);
    engine::Preferences::SetStore(std::move(store));
    for (int64_t n = std::atoll(std::getenv(kStartVariable));; ++n) {
        if (!EncryptedPrefs::SetEncryptString("UserData", Profile(n).ToJson().dump()).saved) ::_exit(4);
        if (::write(fd, &n, sizeof n) != sizeof n) ::_exit(5);
    }
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

// A saver killed with SIGKILL at random moments, 200 times (DESKRAID_KILL_TEST_KILLS for more): after
// every kill the file passes SQLite's integrity check and the profile loads, and it is the last save
// that was acknowledged or the one under way, never an older or a broken one.
TEST(ProfileKillTest, AKilledSaveLeavesTheLastAcknowledgedProfileOrTheNext) {
    const char* wanted = std::getenv("DESKRAID_KILL_TEST_KILLS");
    const int kills = std::max(200, wanted ? std::atoi(wanted) : 0);
    const fs::path dir = fs::path(DESKRAID_TEST_BINARY_DIR) / "ProfileKillTest" / std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / engine::kPrefsFileName;
    UsePasswords();

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds after the first save
    SCOPED_TRACE("seed " + std::to_string(seed));

    int64_t next = 1;
    int64_t saves = 0;
    int landedOnNext = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const std::string filter = "--gtest_filter=ProfileKillTest.DISABLED_SaverChild";
        const std::string dirVar = std::string(kDirVariable) + "=" + dir.string();
        const std::string fdVar = std::string(kFdVariable) + "=" + std::to_string(pipeFds[1]);
        const std::string startVar = std::string(kStartVariable) + "=" + std::to_string(next);
        std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()),
                                   const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        for (const std::string* v : {&dirVar, &fdVar, &startVar})
            env.push_back(const_cast<char*>(v->c_str()));
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);

        // Kill only once it is saving, at a random moment of the stream of saves.
        int64_t acknowledged = next - 1;
        int64_t value = 0;
        const bool started = ::read(pipeFds[0], &value, sizeof value) == sizeof value;
        if (started) acknowledged = value;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the saver ended before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        ASSERT_EQ(IntegrityCheck(file), "ok") << "after kill " << kill;
        std::string error;
        auto store = engine::SqlitePrefsStore::Open(file.string(), &error);
        ASSERT_TRUE(store) << error;
        UserInfo loaded;
        std::vector<std::string> problems;
        ASSERT_TRUE(User::ReadProfileText(store->Get("UserData").value_or(""), loaded, error, &problems))
            << error << " after kill " << kill;
        EXPECT_TRUE(problems.empty());
        ASSERT_TRUE(loaded.GameMoney == acknowledged || loaded.GameMoney == acknowledged + 1)
            << "loaded save " << loaded.GameMoney << ", last acknowledged " << acknowledged << " after kill "
            << kill;
        EXPECT_EQ(loaded.ToJson().dump(), Profile(loaded.GameMoney).ToJson().dump());
        landedOnNext += loaded.GameMoney == acknowledged + 1;
        saves += loaded.GameMoney - (next - 1);
        next = loaded.GameMoney + 1;
    }
    std::cout << "kill test: " << kills << " kills, " << saves << " saves, " << landedOnNext
              << " kills where the save under way had already reached the file\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
