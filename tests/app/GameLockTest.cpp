/*
 * Checks that a data folder serves one game at a time. The test takes the folder's lock itself,
 * runs the game on the same folder within the same process, and expects exit status 1 with a
 * message on stderr. Then it releases the lock and takes it again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"

namespace {

namespace fs = std::filesystem;

// A second game on a data folder in use refuses before it opens anything, and names the first by
// its program name and pid.
TEST(GameLock, ASecondGameOnTheSameDataFolderRefusesAndNamesTheFirst) {
    const fs::path dir = fs::path(DESKRAID_TEST_BINARY_DIR) / "GameLockTest" / std::to_string(::getpid());
    fs::remove_all(dir);
    std::string error;
    engine::DataFolderLock::SetProgramName("lock-holder");
    auto first = engine::DataFolderLock::Acquire(dir, "the game", &error);
    ASSERT_TRUE(first) << error;
    // A second request is refused even when it comes from the process that holds the lock.
    EXPECT_FALSE(engine::DataFolderLock::Acquire(dir, "the game", &error));
    EXPECT_NE(error.find("lock-holder (pid " + std::to_string(::getpid()) + ", the game)"), std::string::npos)
        << error;
    engine::DataFolderLock::SetProgramName("desk-raid");

    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = dir.string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunGame(options), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("is in use by"), std::string::npos) << message;
    EXPECT_NE(message.find(dir.string()), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / engine::kPrefsFileName));

    // Letting go of the first lock must free the folder at once.
    first.reset();
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir, "the game", &error)) << error;
    fs::remove_all(dir);
}

}  // namespace
