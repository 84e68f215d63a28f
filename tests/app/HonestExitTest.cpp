// No failure ends in success: a replay without its end, a last save that did not reach the disk, a
// full disk at the start and a store without its header each end the way they should, with one
// message that names the cause.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/app/RunGame.h"

namespace {

namespace fs = std::filesystem;

using rungame::Game;
using rungame::kGame;
using rungame::Outcome;
using rungame::Shell;

// Returns the raw bytes of the file; one that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream is a temporary, closed and flushed at the end of the
// statement, so a game started next reads all of it.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Gives each test an empty folder named after it, so no test meets the store of another. The
// folder is cleared before a test, not after it.
class HonestExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(DESKRAID_TEST_BINARY_DIR) / "test-data" /
               ("honest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ::umount((root / "disk").c_str());  // left mounted by a run that stopped half way
        // A mount point cannot be removed, so the unmount has to come first; its result is ignored
        // because normally nothing is mounted there.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    fs::path root;
};

TEST_F(HonestExitTest, AReplayWithoutItsEndPlaysAsFarAsItGoesAndFails) {
    const fs::path file = root / "game.replay";
    const Outcome recorded = Game("--headless --autoplay --seed 4 --frames 600 --data-dir " +
                                  (root / "played").string() + " --record " + file.string());
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    const std::string text = ReadAll(file);
    // The cuts below count on this ending of four bytes, newline included.
    ASSERT_EQ(text.substr(text.size() - 4), "end\n");
    // Taking two bytes off leaves "en" as a broken last line; taking four removes the line whole,
    // so what remains ends where the line before it did.
    const std::pair<const char*, std::string> cuts[] = {
        {"half of it", text.substr(0, text.size() / 2)},
        {"without its last bytes", text.substr(0, text.size() - 2)},
        {"without its end line", text.substr(0, text.size() - 4)},
    };
    for (const auto& [name, cut] : cuts) {
        SCOPED_TRACE(name);
        Write(root / "cut.replay", cut);
        const Outcome r = Game("--headless --replay " + (root / "cut.replay").string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("no profile to compare"), std::string::npos) << r.out;
    }
}

// Deleted under a running game, the data folder takes no save: the game says so and ends with 1.
TEST_F(HonestExitTest, ADataFolderDeletedDuringPlayIsToldAndTheGameFails) {
    const fs::path data = root / "data";
    const std::string d = data.string();
    // The game runs in the background with no frame limit. The shell waits until the store exists,
    // lets play go on for a moment, deletes the folder and then asks the game to stop with
    // SIGTERM. The closing wait hands on the game's exit status, so the status checked below is
    // the game's and not that of kill or rm.
    const Outcome r =
        Shell("sh -c '" + kGame + " --headless --autoplay --seed 3 --data-dir " + d +
              " & p=$!; while [ ! -e " + d + "/prefs.sqlite3 ]; do sleep 0.05; done; sleep 0.3; rm -rf " + d +
              "; sleep 0.5; kill -TERM $p; wait $p'");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the last save failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("data folder was deleted"), std::string::npos) << r.out;
}

TEST_F(HonestExitTest, AFullDiskAtTheStartIsNamed) {
    const fs::path disk = root / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small disk to fill: mounting a tmpfs needs root";
    // This file is as large as the whole disk, 64 * 1024 bytes on a tmpfs of 64k, so nothing is
    // left for the game's store.
    Write(disk / "fill", std::string(64 * 1024, 'x'));
    const Outcome r = Game("--headless --frames 5 --data-dir " + (disk / "data").string());
    ::umount(disk.c_str());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no space left"), std::string::npos) << r.out;
    // This is SQLite's general wording for a failed read or write, which would hide the real cause
    // from the player.
    EXPECT_EQ(r.out.find("disk I/O error"), std::string::npos) << r.out;
}

// A store whose first bytes are gone reads as no database at all; it is kept aside, not just refused.
TEST_F(HonestExitTest, AStoreWithADamagedHeaderIsKeptAsideAndPlayStartsAfresh) {
    const fs::path data = root / "data";
    ASSERT_EQ(Game("--headless --autoplay --seed 1 --frames 600 --data-dir " + data.string()).status, 0);
    // SQLite may hold recent changes in these side files. With both gone, the main file alone is
    // the store, and damaging it damages everything.
    for (const char* side : {"-wal", "-shm"})
        ASSERT_FALSE(fs::exists(data / (std::string("prefs.sqlite3") + side)));
    std::string bytes = ReadAll(data / "prefs.sqlite3");
    // An SQLite 3 file opens with a fixed string of 16 bytes; with those overwritten, SQLite no
    // longer takes the file for a database.
    std::fill(bytes.begin(), bytes.begin() + 16, '\x7f');
    Write(data / "prefs.sqlite3", bytes);

    const Outcome r = Game("--headless --frames 60 --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("it is kept as"), std::string::npos) << r.out;
    // The name goes on after the prefix in a way the test does not fix, so the folder is searched.
    // rfind from position 0 matches only at the start of a name.
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) kept = entry.path();
    ASSERT_FALSE(kept.empty());
    // The file set aside must equal the damaged one byte for byte, with nothing repaired or cut.
    EXPECT_EQ(ReadAll(kept), bytes);
    std::string error;
    // Under the usual name there must now be a store that opens.
    EXPECT_TRUE(engine::SqlitePrefsStore::Open((data / "prefs.sqlite3").string(), &error)) << error;
}

TEST(HonestExit, OptionsThatPlayAreRefusedBeforeProfile) {
    // In the third row profile follows --autoplay but is no style, so it still counts as the
    // command and the line is refused.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--volume", "music=10", "profile", "show"},
          {"--record", "x.replay", "profile", "show"},
          {"--autoplay", "profile", "show"},
          {"--replay", "x.replay", "profile", "reset"}}) {
        SCOPED_TRACE(args[0]);
        const app::ParseResult r = app::ParseCommandLine(args);
        // A refused line must not be marked for the profile tool either.
        EXPECT_FALSE(r.profile);
        EXPECT_NE(r.error.find("only --data-dir may come before 'profile'"), std::string::npos) << r.error;
    }
}

}  // namespace
