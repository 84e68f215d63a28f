// A lock file the player cannot write (left by a run as another user, or a folder of that name) still
// keeps a second game off the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/DataFolderLock.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder(const std::string& name) {
    const fs::path dir =
        fs::path(DESKRAID_TEST_BINARY_DIR) / "DataFolderLockTest" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(DataFolderLock, AFolderNamedLikeTheLockFileStillLocks) {
    const fs::path dir = Folder("folder");
    fs::create_directory(dir / engine::DataFolderLock::kFileName);
    std::string error;
    auto first = engine::DataFolderLock::Acquire(dir, "the game", &error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(engine::DataFolderLock::Acquire(dir, "profile tool", &error));
    EXPECT_NE(error.find("is in use by"), std::string::npos) << error;
    first.reset();
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir, "the game", &error)) << error;
    fs::remove_all(dir);
}

// The holder, in a child process, has only read access to the lock file: as root the child becomes
// nobody (root could write anything), otherwise the file is made read-only.
TEST(DataFolderLock, ALockFileThePlayerCannotWriteStillKeepsASecondGameOut) {
    const fs::path dir = Folder("unwritable");
    const fs::path file = dir / engine::DataFolderLock::kFileName;
    {
        std::string error;
        ASSERT_TRUE(engine::DataFolderLock::Acquire(dir, "an earlier run", &error)) << error;
    }
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);  // the folder is the player's, the file root's
        for (fs::path up = dir.parent_path(); up != up.root_path(); up = up.parent_path())
            if ((fs::status(up).permissions() & fs::perms::others_exec) == fs::perms::none)
                GTEST_SKIP() << "nobody cannot reach " << up;
    } else {
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string error;
        auto lock = engine::DataFolderLock::Acquire(dir, "the game", &error);
        const char held = lock ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(4);
        char go;
        if (::read(done[0], &go, 1) != 1) ::_exit(5);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    std::string error;
    EXPECT_FALSE(engine::DataFolderLock::Acquire(dir, "profile tool", &error));
    EXPECT_NE(error.find("is in use by"), std::string::npos) << error;
    ASSERT_EQ(::write(done[1], "x", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir, "profile tool", &error)) << error;
    fs::remove_all(dir);
}

}  // namespace
