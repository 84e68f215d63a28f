#pragma once
#include <cstdio>
#include <filesystem>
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
// - The frames go to "<path>.partial", flushed one by one, and Finish renames it to `path` once the
//   recording is whole: a file already at `path` stays as it was until then, and after a failed write
//   for good. A crash leaves the .partial file, which plays back up to the crash (a bug report); a
//   .partial left from such a crash is never written over, so Open refuses until it is moved away.
// - `path` must have passed OutputTargetProblem; a symlink there is replaced by the recording.
// - Only one recorder is attached at a time; Finish and the destructor detach it. Destroyed without
//   Finish (the game could not start), it removes its .partial file.
class ReplayRecorder {
public:
    static constexpr const char* kPartialSuffix = ".partial";

    static std::unique_ptr<ReplayRecorder> Open(const std::filesystem::path& path, const ReplayFile& start,
                                                std::string* error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Attach();
    // Writes the closing lines and puts the file in place; false (with *error, naming the reason)
    // when it could not be written whole.
    bool Finish(const std::optional<std::string>& profile, std::string* error);
    // Whether every write so far went through.
    bool ok() const { return why_.empty(); }

private:
    ReplayRecorder(std::FILE* file, std::filesystem::path path)
        : file_(file), path_(std::move(path)), partial_(path_.string() + kPartialSuffix) {}
    void Write(const std::string& text);

    std::FILE* file_;
    std::filesystem::path path_;
    std::filesystem::path partial_;
    std::string why_;  // the first write that failed
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    bool attached_ = false;
};

}  // namespace app
