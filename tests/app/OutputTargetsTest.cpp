// The files a run writes at the player's word (--screenshot, --record, profile export) never destroy
// data: the game's own files, folders, devices, pipes and links to them are refused before anything
// is played, and a write that fails (a full disk) leaves the older file whole and says why.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/app/RunGame.h"
#include "tests/engine/GlDriverPin.h"

namespace {

namespace fs = std::filesystem;

using rungame::Outcome;

Outcome Game(const std::string& args) {
    return rungame::Game(args, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Name, kind and bytes of every entry in a folder.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(dir))
        all[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadAll(entry.path()) : "<not a regular file>";
    return all;
}

class OutputTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(DESKRAID_TEST_BINARY_DIR) / "test-data" /
               ("outputs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ::umount((root / "disk").c_str());  // left mounted by a run that stopped half way
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "data";
    }
    // A data folder as a game leaves it: the store with a profile, the services file, the lock, the log.
    void Play() {
        const Outcome r = Game("--headless --autoplay --seed 2 --frames 900 --data-dir " + data.string());
        ASSERT_EQ(r.status, 0) << r.out;
        for (const char* name : {"prefs.sqlite3", "services.sqlite3", "desk-raid.lock", "analytics.log"})
            ASSERT_TRUE(fs::exists(data / name)) << name;
    }
    fs::path root, data;
};

TEST_F(OutputTargetsTest, TheGamesOwnFilesFoldersDevicesAndLinksToThemAreRefused) {
    Play();
    fs::create_symlink(data / "prefs.sqlite3", root / "store-link");
    fs::create_symlink(data / "services.sqlite3", root / "services-link");
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);
    const auto before = Snapshot(data);

    struct Case {
        fs::path target;
        const char* message;
    };
    const Case cases[] = {
        {data / "prefs.sqlite3", "the preferences file itself"},
        {root / "store-link", "is a symlink to the preferences file itself"},
        {data / "services.sqlite3", "the game's own 'services.sqlite3'"},
        {root / "services-link", "is a symlink to the game's own 'services.sqlite3'"},
        {data / "desk-raid.lock", "the game's own 'desk-raid.lock'"},
        {data / "analytics.log", "the game's own 'analytics.log'"},
        {data, "is a folder"},
        {"/dev/null", "a device, pipe or socket"},
        {root / "pipe", "a device, pipe or socket"},
    };
    for (const Case& c : cases) {
        for (const char* option : {"--screenshot", "--record"}) {
            SCOPED_TRACE(std::string(option) + " " + c.target.string());
            const Outcome r = Game(std::string(option) + " " + c.target.string() + " --frames 5 --data-dir " +
                                   data.string());
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("nothing was written"), std::string::npos) << r.out;
        }
        SCOPED_TRACE("export " + c.target.string());
        const Outcome r = Game("--data-dir " + data.string() + " profile export " + c.target.string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    EXPECT_EQ(Snapshot(data), before);
    EXPECT_TRUE(fs::is_symlink(root / "store-link"));
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    // The game still starts on the folder it refused to write over.
    EXPECT_EQ(Game("--headless --frames 5 --data-dir " + data.string()).status, 0);
}

// The recording goes to FILE.partial and becomes FILE only once it is whole; a .partial left by a crash
// is a bug report, never written over.
TEST_F(OutputTargetsTest, ARecordingReplacesTheOldFileOnlyWhenWholeAndKeepsACrashedOne) {
    const fs::path file = root / "game.replay";
    Write(file, "an older recording\n");
    const Outcome first =
        Game("--headless --frames 30 --seed 1 --data-dir " + data.string() + " --record " + file.string());
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(ReadAll(file).rfind("desk-raid replay 1\n", 0), 0u);
    EXPECT_FALSE(fs::exists(file.string() + ".partial"));

    const std::string recorded = ReadAll(file);
    Write(file.string() + ".partial",
          "desk-raid replay 1\nseed 1\nclock 0\noffline 0\nno-ads 0\nframes\nf 0.016\n");
    const Outcome again = Game("--headless --frames 30 --seed 1 --data-dir " + (root / "other").string() +
                               " --record " + file.string());
    EXPECT_EQ(again.status, 1) << again.out;
    EXPECT_NE(again.out.find("never ended"), std::string::npos) << again.out;
    EXPECT_EQ(ReadAll(file), recorded);
    EXPECT_NE(ReadAll(file.string() + ".partial").find("f 0.016"), std::string::npos);
}

TEST_F(OutputTargetsTest, AFullDiskLeavesTheOlderFileWholeAndSaysWhy) {
    const fs::path disk = root / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small disk to fill: mounting a tmpfs needs root";
    Write(disk / "old.png", "an older picture");
    Write(disk / "old.replay", "an older recording");
    Write(disk / "old.txt", "an older export");
    Write(disk / "fill", std::string(64 * 1024, 'x'));  // cut short when the disk is full

    Play();
    const std::string common = " --frames 3 --seed 1 --data-dir " + data.string();
    // The screenshot needs a GL window; the other two are checked without one.
    const bool gl = !testing_gl::WhyNoGl33();
    for (const auto& [args, file] :
         {std::pair{"--screenshot " + (disk / "old.png").string() + common, disk / "old.png"},
          std::pair{"--headless --record " + (disk / "old.replay").string() + common, disk / "old.replay"},
          std::pair{"--data-dir " + data.string() + " profile export " + (disk / "old.txt").string(),
                    disk / "old.txt"}}) {
        SCOPED_TRACE(args);
        if (!gl && file == disk / "old.png") continue;
        const std::string older = ReadAll(file);
        const Outcome r = Game(args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
        EXPECT_EQ(ReadAll(file), older);
    }
    // No temporary is left taking the room.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"fill", "old.png", "old.replay", "old.txt"}));
    ::umount(disk.c_str());
    if (!gl) SKIP_WITHOUT_GL33();
}

}  // namespace
