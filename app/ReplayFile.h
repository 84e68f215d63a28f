#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace app {

// A recorded game: what it started from and the input of every frame, so that playing it back runs
// the same game again, frame by frame. Written by ReplayRecorder (--record), read here (--replay).
//
// The file is text, one record a line:
//   desk-raid replay 1              what it is and the format's version
//   seed 42                         the random source's seed
//   clock 638712345600000000        the local clock at the start, in profile ticks
//   offline 0 / no-ads 0            the switches that change what the services answer
//   pref <key> <value>              the preferences at the start, both in hex
//   frames
//   f <dt>                          a frame of dt seconds, then what reached the input in it:
//   s <width> <height>                the screen size, when it changed
//   e <type> <code> <down> <x> <y>    one input event
//   profile <hex>                   the saved profile when the game closed
//   end
//
// Rules worth knowing:
// - Floats are written in their shortest exact form, so a replay sees the very same bits.
// - A recording that stops without "end" is what a crash leaves: it reads, as far as its last whole
//   line, with `finished` false. Anything else out of place makes Read fail with the line named.
struct ReplayFile {
    static constexpr const char* kMagic = "desk-raid replay";
    static constexpr int kVersion = 1;
    // An hour of play at 60 frames a second is a few megabytes; this is days of it.
    static constexpr uintmax_t kMaxBytes = uintmax_t{1} << 28;

    // One frame as it is written and played back.
    struct Frame {
        float dt = 0;
        std::optional<std::pair<int, int>> screen;
        std::vector<engine::InputEvent> events;
    };

    uint64_t seed = 0;
    int64_t clockTicks = 0;
    bool offline = false;
    bool noAds = false;
    std::vector<std::pair<std::string, std::string>> prefs;
    std::optional<std::string> profile;  // only in a finished recording
    bool finished = false;

    size_t FrameCount() const { return frames_.size(); }
    Frame FrameAt(size_t index) const;
    void AddFrame(const Frame& frame);

    // Empty, with one line in *error naming the file and the place, when the file is not a replay.
    static std::optional<ReplayFile> Read(const std::string& path, std::string* error);
    // The same from a stream, read line by line; `name` is what the messages call it.
    static std::optional<ReplayFile> ReadFrom(std::istream& in, const std::string& name, std::string* error);

    // The pieces of the text form, shared with the recorder.
    static std::string Hex(const std::string& bytes);
    static std::string Number(float value);
    static std::string HeaderText(const ReplayFile& start);
    static std::string FrameText(const Frame& frame);
    static std::string EndText(const std::optional<std::string>& profile);

private:
    // Frames are kept packed, so a replay in memory is about the size of its file: a frame is its
    // time and where its events end in one shared list; screen sizes, rare, are kept apart.
    struct PackedFrame {
        float dt;
        uint32_t eventsEnd;
    };
    struct PackedEvent {
        float x, y;
        int32_t code;
        uint8_t type;
        bool down;
    };
    struct ScreenChange {
        uint32_t frame;
        int32_t width, height;
    };
    std::vector<PackedFrame> frames_;
    std::vector<PackedEvent> events_;
    std::vector<ScreenChange> screens_;  // by frame, ascending

    // The reader adds to the last frame as its lines come.
    bool AddEvent(const engine::InputEvent& event);
    bool SetScreen(int width, int height);
};

}  // namespace app
