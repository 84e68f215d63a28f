#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a new file beside `path` and renames it over `path` once it is whole and synced,
// so a full disk or a crash leaves the older file as it was. Returns empty, or why it failed ("No
// space left on device"); the temporary is gone either way. `path` is taken as it stands: a symlink
// there is replaced, not followed (callers resolve it first).
std::string WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Writes all of `bytes` to `fd`; empty, or why not.
std::string WriteAll(int fd, std::string_view bytes);

}  // namespace engine
