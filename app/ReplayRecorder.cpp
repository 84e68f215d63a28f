/*
 * Writes a replay to disk while the game plays, using the text pieces of ReplayFile. Open creates
 * the partial file with its header, the hook set by Attach appends a frame at each call, and
 * Finish adds the closing lines and moves the file into place. The first failure is kept in why_:
 * it stops all later writes and makes Finish remove the partial file instead of renaming it.
 */
#include "app/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace app {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::filesystem::path& path,
                                                     const ReplayFile& start, std::string* error) {
    const std::string partial = path.string() + kPartialSuffix;
    auto fail = [&](const std::string& why) -> std::unique_ptr<ReplayRecorder> {
        if (error) *error = "--record '" + path.string() + "': " + why;
        return nullptr;
    };
    // Never an existing file: a .partial there is what an earlier crash left, and only a new file can
    // be no link to something else.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EEXIST)
        return fail("'" + partial +
                    "' is left from a recording that never ended (it plays back as far as it goes); move it "
                    "away first");
    if (fd < 0) return fail("cannot write '" + partial + "': " + std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // Copied first, because close and unlink may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(partial.c_str());
        return fail(why);
    }
    // From here the recorder owns the file, so a failed header write cleans up through the
    // destructor.
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder(file, path));
    r->Write(ReplayFile::HeaderText(start));
    if (!r->ok()) return fail("cannot be written: " + r->why_);
    return r;
}

// The hook holds `this`, so it goes first. file_ is null after Finish, which leaves the finished
// recording alone.
ReplayRecorder::~ReplayRecorder() {
    if (attached_) engine::Input::SetFrameHook(nullptr);
    if (file_) {
        std::fclose(file_);
        std::error_code ec;
        std::filesystem::remove(partial_, ec);
    }
}

void ReplayRecorder::Write(const std::string& text) {
    if (!why_.empty()) return;
    // A failing write need not set errno; clearing it keeps an older error out of the message.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        why_ = errno ? std::strerror(errno) : "a write failed";
}

void ReplayRecorder::Attach() {
    attached_ = true;
    engine::Input::SetFrameHook([this](std::vector<engine::InputEvent>& events) {
        ReplayFile::Frame frame;
        // As measured: a replay caps it again, the same way, and waits it out in the window.
        frame.dt = engine::Time::measuredDeltaTime();
        const int w = engine::Screen::width(), h = engine::Screen::height();
        // The last size starts at 0 by 0, so the first frame carries the real one.
        if (w != lastWidth_ || h != lastHeight_) {
            frame.screen = std::pair{w, h};
            lastWidth_ = w;
            lastHeight_ = h;
        }
        frame.events = events;
        Write(ReplayFile::FrameText(frame));
    });
}

bool ReplayRecorder::Finish(const std::optional<std::string>& profile, std::string* error) {
    // Unhooked before the end is written, so no frame can follow "end".
    if (attached_) engine::Input::SetFrameHook(nullptr);
    attached_ = false;
    Write(ReplayFile::EndText(profile));
    // A full disk may show only at the sync or the close.
    if (why_.empty() && ::fsync(::fileno(file_)) != 0) why_ = std::strerror(errno);
    // Closed even after a failure, to release the handle; the rename waits for a clean sync and
    // close.
    if (std::fclose(file_) != 0 && why_.empty()) why_ = std::strerror(errno);
    file_ = nullptr;
    std::error_code ec;
    if (why_.empty()) {
        std::filesystem::rename(partial_, path_, ec);
        if (ec) why_ = ec.message();
    }
    if (why_.empty()) return true;
    std::filesystem::remove(partial_, ec);
    if (error)
        *error = "--record '" + path_.string() + "': the replay could not be written whole (" + why_ + ")" +
                 (std::filesystem::exists(path_, ec) ? "; the file there is left as it was" : "");
    return false;
}

}  // namespace app
