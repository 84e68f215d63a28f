/*
 * Decides from the file system alone, before anything is opened, whether a path the player named
 * may be written. It settles `real` first, then refuses by file type, by identity with one of the
 * game's own files, and last for lack of a parent folder.
 */
#include "app/OutputFiles.h"

#include <system_error>

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "platform/gameservices/LocalGameServices.h"

namespace app {

namespace fs = std::filesystem;

std::string OutputTargetProblem(const fs::path& target, const fs::path& dataDir, fs::path& real) {
    std::error_code ec;
    // Looks at the link itself, where fs::status would follow it. A target that is not there yet
    // is no error, since the caller is about to create it.
    const fs::file_status link = fs::symlink_status(target, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return "cannot be looked at: " + ec.message();
    real = target;
    if (fs::is_symlink(link)) {
        real = fs::weakly_canonical(target, ec);
        if (ec) return "is a symlink that cannot be followed: " + ec.message();
    }
    const fs::file_status status = fs::status(real, ec);
    const std::string via = fs::is_symlink(link) ? "is a symlink to " : "is ";
    if (fs::is_directory(status)) return via + "a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return via + "a device, pipe or socket, not a regular file";
    if (fs::exists(status)) {
        // Writing over the databases would lose the profile, the scores and every backup in them.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            // Compares file identity, not spelling, so a hard link or a relative path to the
            // database is caught too. A side file that does not exist just compares as false. For
            // "-wal" the message adds "(its wal)".
            if (fs::equivalent(real, dataDir / (std::string(engine::kPrefsFileName) + suffix), ec))
                return via + "the preferences file itself" +
                       (*suffix ? std::string(" (its ") + (suffix + 1) + ")" : "");
        }
        const std::string services = platform::LocalGameServices::kFileName;
        for (const std::string& name :
             {services, services + "-wal", services + "-shm", services + "-journal",
              std::string(engine::DataFolderLock::kFileName), std::string(kAnalyticsLogName)})
            if (fs::equivalent(real, dataDir / name, ec))
                return via + "the game's own '" + name + "' in the data folder";
    }
    // A bare name such as "out.txt" has no parent path and means the current folder.
    const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        return "is in a folder that does not exist ('" + folder.string() + "')";
    return {};
}

}  // namespace app
