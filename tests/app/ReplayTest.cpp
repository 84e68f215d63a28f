// The executable records a game it plays itself and plays the recording back: the profile must come out
// the same to the byte, a changed recording must be caught, and a damaged or foreign file must end in
// one error line and status 1, never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/app/RunGame.h"

namespace {

namespace fs = std::filesystem;

using rungame::Game;
using rungame::Outcome;

std::string Profile(const fs::path& dir) {
    std::string error;
    auto store = engine::SqlitePrefsStore::Open((dir / "prefs.sqlite3").string(), &error);
    if (!store) return "no store: " + error;
    return store->Get("UserData").value_or("");
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(DESKRAID_TEST_BINARY_DIR) / "test-data" /
               ("replay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "played");
    }
    // An autoplay game through the title, the lobby and the first two stages, recorded.
    fs::path Record() {
        const fs::path file = root / "game.replay";
        const Outcome r = Game("--headless --autoplay careful --seed 7 --frames 12000 --data-dir " +
                               (root / "played").string() + " --record " + file.string());
        EXPECT_EQ(r.status, 0) << r.out;
        return file;
    }
    fs::path root;
};

TEST_F(ReplayTest, AnAutoplayRecordingReplaysToTheSameProfileByteForByte) {
    const fs::path file = Record();
    const std::string recorded = Profile(root / "played");
    ASSERT_FALSE(recorded.empty());
    // The autoplay's taps are in the recording as touches.
    EXPECT_NE(ReadAll(file).find("\ne 4 7 1 "), std::string::npos);

    const Outcome replayed =
        Game("--headless --replay " + file.string() + " --data-dir " + (root / "again").string());
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("the profile matches"), std::string::npos) << replayed.out;
    EXPECT_EQ(Profile(root / "again"), recorded);

    // In memory: the same check, and nothing written anywhere.
    const Outcome inMemory = Game("--headless --replay " + file.string());
    EXPECT_EQ(inMemory.status, 0) << inMemory.out;

    // A folder that already holds a profile is never written over.
    const Outcome occupied =
        Game("--headless --replay " + file.string() + " --data-dir " + (root / "played").string());
    EXPECT_EQ(occupied.status, 1);
    EXPECT_NE(occupied.out.find("already holds a profile"), std::string::npos) << occupied.out;
    EXPECT_EQ(Profile(root / "played"), recorded);
}

TEST_F(ReplayTest, AChangedRecordingIsCaughtAndACutOneRunsAsFarAsItGoes) {
    const std::string text = ReadAll(Record());
    std::istringstream lines(text);
    std::string withoutTaps, line;
    size_t frameCount = 0;
    std::string firstHalf;
    while (std::getline(lines, line)) {
        if (line.rfind("f ", 0) == 0) ++frameCount;
        if (line.rfind("e 4 ", 0) != 0 && line.rfind("e 6 ", 0) != 0) withoutTaps += line + '\n';
    }
    // Without its taps the game never leaves the title: not the recorded profile.
    Write(root / "changed.replay", withoutTaps);
    const Outcome changed = Game("--headless --replay " + (root / "changed.replay").string());
    EXPECT_EQ(changed.status, 1) << changed.out;
    EXPECT_NE(changed.out.find("different profile"), std::string::npos) << changed.out;

    // Cut in the middle of a line, the way a crash leaves it: played to the last whole frame, and with
    // no profile to compare, not a success.
    const size_t cut = text.find("\nf ", text.size() / 2) + 4;
    Write(root / "cut.replay", text.substr(0, cut));
    const Outcome partial = Game("--headless --replay " + (root / "cut.replay").string());
    EXPECT_EQ(partial.status, 1) << partial.out;
    EXPECT_NE(partial.out.find("without its end"), std::string::npos) << partial.out;
    EXPECT_GT(frameCount, 1000u);
}

// A recording keeps each frame's time as the clock measured it, so a two-second hitch shows as one,
// while the game stepped the capped third of a second that a replay of it steps again.
TEST_F(ReplayTest, ARecordingKeepsAHitchAsMeasured) {
    engine::FrameLoop::ResetWorld();
    engine::FrameLoop loop;
    app::ReplayFile start;
    start.seed = 1;
    std::string error;
    const fs::path file = root / "hitch.replay";
    auto recorder = app::ReplayRecorder::Open(file, start, &error);
    ASSERT_TRUE(recorder) << error;
    recorder->Attach();
    loop.Frame(1.0f / 60);
    loop.Frame(2.0f);
    EXPECT_FLOAT_EQ(engine::Time::realDeltaTime(), 1.0f / 3);
    ASSERT_TRUE(recorder->Finish(std::nullopt, &error)) << error;
    engine::FrameLoop::ResetWorld();
    const auto read = app::ReplayFile::Read(file.string(), &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->FrameCount(), 2u);
    EXPECT_FLOAT_EQ(read->FrameAt(0).dt, 1.0f / 60);
    EXPECT_FLOAT_EQ(read->FrameAt(1).dt, 2.0f);
}

TEST_F(ReplayTest, ADamagedOrForeignFileIsOneErrorLine) {
    const std::string head = "desk-raid replay 1\nseed 5\nclock 0\noffline 0\nno-ads 0\nframes\n";
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    };
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"foreign", "PK\x03\x04 binary\x01\n", "is not a desk-raid replay"},
        {"newer", "desk-raid replay 2\nseed 5\n", "format 2"},
        {"no frames", "desk-raid replay 1\nseed 5\n", "ends before its first frame"},
        {"bad seed", "desk-raid replay 1\nseed -5\nframes\n", "line 2"},
        {"frame time", head + "f nan\n", "damaged frame time"},
        {"huge time", head + "f 1e30\n", "damaged frame time"},
        {"unknown key", head + "f 0.016\ne 0 99999 1 0 0\n", "unknown key"},
        {"event type", head + "f 0.016\ne 42 1 1 0 0\n", "damaged input event"},
        {"event first", head + "e 0 1 1 0 0\n", "damaged input event"},
        {"screen", head + "f 0.016\ns 0 720\n", "damaged screen size"},
        {"profile hex", head + "f 0.016\nprofile 4g\nend\n", "damaged profile"},
        {"after end", head + "end\nf 0.016\n", "after the end"},
        {"pref", "desk-raid replay 1\npref 5 61\nframes\n", "damaged preference"},
        {"garbage line", head + "f 0.016\n\x01\x02zz\n", "does not belong here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root / "bad.replay";
        Write(file, c.text);
        const Outcome r = Game("--headless --replay " + file.string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.rfind("desk-raid: replay '", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.fragment), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    for (const std::string& path : {root.string(), (root / "missing.replay").string()}) {
        const Outcome r = Game("--headless --replay " + path);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    // Recording onto a folder is refused before anything is played.
    const Outcome onFolder =
        Game("--headless --frames 5 --data-dir " + (root / "played").string() + " --record " + root.string());
    EXPECT_EQ(onFolder.status, 1) << onFolder.out;
    EXPECT_NE(onFolder.out.find("is a folder"), std::string::npos) << onFolder.out;
}

}  // namespace
