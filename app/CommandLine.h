#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/ProfileEnums.h"

namespace app {

// Bounds of --fps: below 3 a frame would be longer than the longest step the engine takes at once.
inline constexpr int kMinFps = 3;
inline constexpr int kMaxFps = 1000;

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<int> fps;  // frames a second of the virtual clock (default 60)
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    bool offline = false;                       // game services signed out
    bool noAds = false;                         // ad networks without fill
    std::optional<std::pair<int, int>> window;  // --window WxH
    bool fullscreen = false;
    std::optional<std::string> screenshot;  // PNG written after the last frame
    std::optional<std::string> autoplay;    // "careful" or "careless": the game plays itself
    std::optional<std::string> record;      // replay file written while playing
    std::optional<std::string> replay;      // replay file played back instead of live input
    bool help = false;
    bool version = false;
    std::optional<int> musicVolume;  // --volume: stored in the preferences, 0..100
    std::optional<int> effectsVolume;
    std::optional<game::eLanguageType> language;  // --lang ko|en|ja: kept in the profile
    std::optional<std::string> show;              // --show NAME: a developer's way to a window
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    // "desk-raid [--data-dir DIR] profile ...": the words for the profile tool, with a --data-dir
    // given before "profile" passed on in front.
    bool profile = false;
    std::vector<std::string> profileArgs;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
