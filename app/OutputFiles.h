#pragma once
#include <filesystem>
#include <string>

namespace app {

// The analytics events of the local stand-in, beside the profile.
inline constexpr const char* kAnalyticsLogName = "analytics.log";

// What is wrong with writing a file the player named (profile export, --screenshot, --record) to
// `target`, or empty when it is a regular file or nothing yet. Refused: folders, devices, pipes and
// sockets, the game's own files in `dataDir` (the preferences file and its side files, the services
// file, the lock, the analytics log) and symlinks to any of those. `real` is where the bytes go: a
// symlink to a regular file is followed, so the link stays. The text reads after "it": "is a folder".
std::string OutputTargetProblem(const std::filesystem::path& target, const std::filesystem::path& dataDir,
                                std::filesystem::path& real);

}  // namespace app
