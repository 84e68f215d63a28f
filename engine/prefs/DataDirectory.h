#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

// Where the game keeps its files: the override (the --data-dir flag) when given and not empty, else
// $XDG_DATA_HOME/desk-raid when that is set to an absolute path (relative values are ignored, as the
// base-directory rules say), else $HOME/.local/share/desk-raid. Creates nothing.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& override);

}  // namespace engine
