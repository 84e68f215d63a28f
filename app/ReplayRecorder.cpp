#include "app/ReplayRecorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace app {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, const ReplayFile& start,
                                                     std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<ReplayRecorder> {
        if (error) *error = "--record '" + path + "': " + why;
        return nullptr;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return fail("is a folder");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("is not a regular file");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(std::strerror(errno));
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder(file, path));
    r->Write(ReplayFile::HeaderText(start));
    if (!r->ok_) return fail("cannot be written");
    return r;
}

ReplayRecorder::~ReplayRecorder() {
    if (attached_) engine::Input::SetFrameHook(nullptr);
    if (file_) std::fclose(file_);
}

void ReplayRecorder::Write(const std::string& text) {
    if (!ok_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) ok_ = false;
}

void ReplayRecorder::Attach() {
    attached_ = true;
    engine::Input::SetFrameHook([this](std::vector<engine::InputEvent>& events) {
        ReplayFile::Frame frame;
        frame.dt = engine::Time::realDeltaTime();
        const int w = engine::Screen::width(), h = engine::Screen::height();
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
    if (attached_) engine::Input::SetFrameHook(nullptr);
    attached_ = false;
    Write(ReplayFile::EndText(profile));
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (ok_ && closed) return true;
    ok_ = false;
    if (error) *error = "--record '" + path_ + "': the replay could not be written whole";
    return false;
}

}  // namespace app
