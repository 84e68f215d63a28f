/*
 * Picks the data folder from the first source that yields a path, ending with a folder relative to
 * the working directory.
 */
#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kAppDirName = "desk-raid";

// $HOME, or the account's home from the password database when HOME is unset (services, some sandboxes).
std::optional<std::filesystem::path> HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) return std::filesystem::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when no entry matches and leaves found null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& override) {
    if (override && !override->empty()) return std::filesystem::path(*override);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value is not absolute either, so it falls through to the home directory.
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / kAppDirName;
    if (auto home = HomeDirectory()) return *home / ".local" / "share" / kAppDirName;
    Log::Warning("no home directory found; keeping data in ./{}", kAppDirName);
    return std::filesystem::path(kAppDirName);
}

}  // namespace engine
