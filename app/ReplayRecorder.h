#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/ReplayFile.h"

namespace app {

// Writes a replay while the game runs (--record): the start, then every frame's time and the input
// that reached the engine in it, whether it came from the window or from the autoplay player.
//
//   auto recorder = ReplayRecorder::Open(path, start, &error);
//   recorder->Attach();                 // from now on every frame is written
//   ...run...
//   recorder->Finish(savedProfile);
//
// Rules worth knowing:
// - Each frame is flushed as it is written, so a crash leaves a replay that runs up to the crash.
// - Only one recorder is attached at a time; Finish and the destructor detach it.
class ReplayRecorder {
public:
    static std::unique_ptr<ReplayRecorder> Open(const std::string& path, const ReplayFile& start,
                                                std::string* error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Attach();
    // Writes the closing lines; false (with *error) when the file could not be written.
    bool Finish(const std::optional<std::string>& profile, std::string* error);
    // Whether every write so far went through.
    bool ok() const { return ok_; }

private:
    ReplayRecorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void Write(const std::string& text);

    std::FILE* file_;
    std::string path_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    bool ok_ = true;
    bool attached_ = false;
};

}  // namespace app
