#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One game per data folder:
//
//   std::string why;
//   auto lock = DataFolderLock::Acquire(dataDir, "the game", &why);
//   if (!lock) { print(why); return 1; }   // "... is in use by desk-raid (pid 4711, the game) ..."
//
// An advisory lock (flock) on "desk-raid.lock" in the folder, held while the object lives. The kernel
// drops it when the process ends in any way, a kill included, so a stale lock file never blocks a
// start. The holder writes its pid, program and role into the file, which is how a refusal can name
// the running process. Only processes that ask for the lock are kept out; the file itself stays. A
// lock file this user may not write (or a folder of that name) is locked all the same, read-only; one
// it may not even read refuses with how to fix it. In a folder nobody may write (read-only) and
// without a lock file, there is nothing to guard and the lock is granted without one.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "desk-raid.lock";

    // Creates the folder when needed. Null, with `error` naming the folder and the holder, when
    // another process holds the lock or the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string_view role,
                                                   std::string* error);

    // The program named to other processes ("desk-raid" unless set, usually from argv[0]).
    static void SetProgramName(std::string_view name);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
