/*
 * Writes bytes to a descriptor in full, and on top of that replaces a file by way of a temporary
 * one.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::string WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before anything was written: try again. A short write just moves done
        // forward.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        if (n == 0) return "nothing could be written";
        done += static_cast<size_t>(n);
    }
    return {};
}

std::string WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
    // O_EXCL refuses a name that already exists, so the early return below has no temporary of its
    // own to remove.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string why = WriteAll(fd, bytes);
    // A full disk may only show at the sync or the close.
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    // Closes even after a failure, but keeps the first reason.
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    std::error_code ec;
    if (why.empty()) {
        std::filesystem::rename(temp, path, ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) std::filesystem::remove(temp, ec);
    return why;
}

}  // namespace engine
