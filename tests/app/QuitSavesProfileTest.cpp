// However the game is ended from outside (its window closed, SIGTERM, SIGINT, SIGHUP), it leaves through
// its normal ending and the profile it played is on disk afterwards. Each run starts on a fresh data
// folder, where nothing is saved until the game saves.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/CipherSettings.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "tests/engine/GlDriverPin.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::path(DESKRAID_TEST_BINARY_DIR) / "test-data" /
                         ("quit-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The start-up has loaded the profile: the analytics come up after it and note the session.
bool StartedUp(const fs::path& dir, std::chrono::seconds patience = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream log(dir / "analytics.log");
        std::stringstream text;
        text << log.rdbuf();
        if (text.str().find("session_start") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The profile stored in the folder, read back; empty when none is.
std::string StoredProfile(const fs::path& dir) {
    std::string error;
    auto store = engine::SqlitePrefsStore::Open((dir / "prefs.sqlite3").string(), &error);
    return store ? store->Get("UserData").value_or("") : "";
}

void ExpectReadableProfile(const fs::path& dir) {
    const std::string text = StoredProfile(dir);
    ASSERT_FALSE(text.empty()) << "nothing was saved";
    game::CipherSettings::ResetForTesting();
    game::UserInfo info;
    std::string error;
    EXPECT_TRUE(game::User::ReadProfileText(text, info, error, nullptr)) << error;
    EXPECT_EQ(info.StageID, 1);
}

TEST(QuitSavesProfileTest, AStopSignalEndsTheGameThroughItsSave) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path dir = FreshFolder(std::to_string(signal));
        const std::string binary = std::string(DESKRAID_TEST_BINARY_DIR) + "/app/desk-raid";
        std::vector<std::string> args = {binary, "--headless", "--seed", "1", "--data-dir", dir.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        const bool started = StartedUp(dir);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the game never finished its start-up";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ExpectReadableProfile(dir);
        fs::remove_all(dir);
    }
}

// As in the screenshot test: the GL driver stays loaded, so what it leaks carries its name and
// tests/lsan.supp leaves it out.
void KeepGlDriverLoaded() {
    for (const char* lib :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

// A closed window (the close button, Alt+F4: the window library reports a quit) ends the frame loop
// like a stop signal, and the profile is saved all the same.
TEST(QuitSavesProfileTest, ClosingTheWindowSavesTheProfile) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SKIP_WITHOUT_GL33();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    KeepGlDriverLoaded();
    const fs::path dir = FreshFolder("window");
    std::atomic<bool> done = false;
    std::thread closer([&] {
        if (!StartedUp(dir)) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        while (!done && SDL_PushEvent(&quit) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    app::ParseResult parsed = app::ParseCommandLine(
        {"--frames", "1000000", "--seed", "1", "--data-dir", dir.string(), "--window", "640x360"});
    ASSERT_EQ(parsed.error, "");
    const int status = app::RunGame(parsed.options);
    done = true;
    closer.join();
    EXPECT_EQ(status, 0);
    ExpectReadableProfile(dir);
    fs::remove_all(dir);
}

}  // namespace
