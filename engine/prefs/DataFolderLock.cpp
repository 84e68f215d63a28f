#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace engine {

namespace {

std::string& ProgramName() {
    static std::string name = "desk-raid";
    return name;
}

// "desk-raid (pid 4711, the game)" from what the holder wrote; the pid alone when it wrote nothing yet.
std::string Holder(int fd) {
    char buffer[512];
    // Reads from offset 0 whatever the file position is; a failed read gives -1 and counts as
    // empty text.
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid, program, role;
    std::istringstream lines(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value may contain another one.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "pid") pid = value;
        if (key == "program") program = value;
        if (key == "role") role = value;
    }
    if (pid.empty()) return "another process";
    return fmt::format("{} (pid {}{}{})", program.empty() ? "a process" : program, pid,
                       role.empty() ? "" : ", ", role);
}

}  // namespace

void DataFolderLock::SetProgramName(std::string_view name) {
    // One line of the lock file: a line break would split it.
    std::string clean;
    for (char c : name)
        if (c != '\n' && c != '\r') clean += c;
    ProgramName() = clean.empty() ? "desk-raid" : clean;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string_view role, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<DataFolderLock> {
        if (error) *error = why;
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(fmt::format("cannot create the data folder '{}': {}", folder.string(), ec.message()));
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool canWrite = fd >= 0;
    // Kept: the look for an existing lock file below sets errno of its own.
    const int openError = errno;
    if (fd < 0 && (openError == EACCES || openError == EISDIR || openError == EROFS) &&
        ::access(file.c_str(), F_OK) == 0) {
        // A lock file the player may not write (left by a run as another user): flock needs no write
        // access, so it still keeps a second game out; only the holder's name cannot be written.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return fail(
                fmt::format("cannot lock the data folder '{}': '{}' cannot be opened ({}); remove it "
                            "(left by a run as another user, it may need sudo rm)",
                            folder.string(), file.string(), std::strerror(errno)));
    } else if (fd < 0 && (openError == EROFS || openError == EACCES)) {
        // Where nobody may write there is nothing to guard; the caller finds out that it cannot save.
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    if (fd < 0)
        return fail(
            fmt::format("cannot lock the data folder '{}': {}", folder.string(), std::strerror(openError)));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        std::string why =
            err == EWOULDBLOCK
                ? fmt::format("the data folder '{}' is in use by {}; close it first", folder.string(),
                              Holder(fd))
                : fmt::format("cannot lock the data folder '{}': {}", folder.string(), std::strerror(err));
        ::close(fd);
        return fail(why);
    }
    const std::string info = fmt::format("pid={}\nprogram={}\nrole={}\n", ::getpid(), ProgramName(), role);
    // Who holds it is only for the messages of others; a failed write does not weaken the lock.
    [[maybe_unused]] const bool written =
        canWrite && ::ftruncate(fd, 0) == 0 &&
        ::pwrite(fd, info.data(), info.size(), 0) == static_cast<ssize_t>(info.size());
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    // -1 marks a lock that was granted without a file, so there is nothing to release.
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace engine
