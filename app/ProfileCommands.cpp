#include "app/ProfileCommands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/OutputFiles.h"
#include "engine/core/FileWrite.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/Names.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"

namespace app {

namespace {

namespace fs = std::filesystem;

const std::string kUserDataKey(game::PrefKeys::UserData);

struct Request {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> dataDir;
    bool help = false;
};

struct Usage {
    std::string error;  // empty when the words were understood
};

Usage Parse(const std::vector<std::string>& args, Request& request) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            request.help = true;
        } else if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) {
            std::string value;
            if (a == "--data-dir") {
                if (i + 1 >= args.size()) return {"--data-dir needs a directory"};
                value = args[++i];
            } else {
                value = a.substr(std::string("--data-dir=").size());
            }
            if (value.empty()) return {"--data-dir: the directory must not be empty"};
            request.dataDir = value;
        } else if (a.size() > 1 && a[0] == '-') {
            return {"unknown option '" + a + "'"};
        } else if (request.command.empty()) {
            request.command = a;
        } else {
            request.operands.push_back(a);
        }
    }
    if (request.help) return {};
    if (request.command.empty()) return {"no profile command given"};
    const bool takesFile = request.command == "export" || request.command == "import";
    if (!takesFile && request.command != "show" && request.command != "reset")
        return {"unknown profile command '" + request.command + "'"};
    if (takesFile && request.operands.empty()) return {"'" + request.command + "' needs a FILE"};
    const size_t expected = takesFile ? 1 : 0;
    if (request.operands.size() > expected)
        return {"unexpected argument '" + request.operands[expected] + "' after '" + request.command + "'"};
    return {};
}

// Everything a command needs to reach the profile; the messages name the preferences file.
class ProfileStore {
public:
    ProfileStore(const Request& request, std::ostream& out, std::ostream& err)
        : dataDir_(engine::ResolveDataDirectory(request.dataDir)),
          file_(dataDir_ / engine::kPrefsFileName),
          out_(out),
          err_(err) {}

    const fs::path& file() const { return file_; }
    bool Exists() const {
        std::error_code ec;
        return fs::exists(file_, ec);
    }

    // For a change: the data folder's lock first, so a running game is never written under.
    bool Open() {
        std::string error;
        lock_ = engine::DataFolderLock::Acquire(dataDir_, "profile tool", &error);
        if (!lock_) return Fail(error + "; nothing was changed");
        store_ = engine::SqlitePrefsStore::Open(file_.string(), &error);
        if (!store_) Fail(error);
        return static_cast<bool>(store_);
    }
    // For a look: never writes, takes no lock, works on a read-only folder or a full disk.
    bool OpenForReading() {
        std::string error;
        store_ = engine::SqlitePrefsStore::OpenReadOnly(file_.string(), &error);
        if (!store_) Fail(error);
        return static_cast<bool>(store_);
    }
    engine::PrefsStore& store() { return *store_; }

    std::string StoredText() { return store_->Get(kUserDataKey).value_or(""); }

    // The stored profile must be there (show, export).
    bool NeedProfile(std::string& text) {
        if (!Exists())
            return Fail("no preferences file '" + file_.string() + "': nothing was saved there yet");
        if (!OpenForReading()) return false;
        text = StoredText();
        if (text.empty()) return Fail("no profile is saved in '" + file_.string() + "'");
        return true;
    }

    // Keeps the profile that is about to be replaced; false (with the message) when the store refuses.
    bool KeepReplaced(const std::string& old, std::string& key) {
        key = game::User::BackupProfileText(*store_, old);
        if (key.empty())
            return Fail("the current profile could not be kept in '" + file_.string() +
                        "': " + store_->LastError() + "; nothing was changed");
        return true;
    }

    bool Fail(const std::string& message) {
        err_ << "desk-raid profile: " << message << "\n";
        return false;
    }
    // Fail, as an exit status.
    int Error(const std::string& message) {
        Fail(message);
        return 1;
    }
    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }

private:
    fs::path dataDir_;
    fs::path file_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<engine::DataFolderLock> lock_;
    std::unique_ptr<engine::SqlitePrefsStore> store_;
};

std::string ProblemList(const std::vector<std::string>& problems) {
    std::string list;
    for (const std::string& p : problems) list += (list.empty() ? "" : "; ") + p;
    return list;
}

int Show(ProfileStore& profile) {
    std::string text;
    if (!profile.NeedProfile(text)) return 1;
    game::UserInfo info;
    std::string error;
    std::vector<std::string> problems;
    if (!game::User::ReadProfileText(text, info, error, &problems))
        return profile.Error("the profile in '" + profile.file().string() + "' " + error);
    // As stored, member order included; ReadProfileText has vouched that this decrypts and parses.
    const auto plain = game::TextCipher::Decrypt(text, game::EncryptedPrefs::privateKey());
    profile.out() << nlohmann::ordered_json::parse(*plain).dump(4) << "\n";
    if (!problems.empty())
        profile.err() << "desk-raid profile: warning: members the game cannot read (they load as zero): "
                      << ProblemList(problems) << "\n";
    return 0;
}

int Export(ProfileStore& profile, const fs::path& target) {
    fs::path real;
    if (std::string problem = OutputTargetProblem(target, profile.file().parent_path(), real);
        !problem.empty())
        return profile.Error("cannot export to '" + target.string() + "': it " + problem +
                             "; nothing was written");
    std::string text;
    if (!profile.NeedProfile(text)) return 1;
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    if (std::string why = engine::WriteFileReplacing(real, text); !why.empty())
        return profile.Error("cannot write '" + target.string() + "': " + why + "; nothing was written");
    profile.out() << "exported the profile of '" << profile.file().string() << "' to '" << target.string()
                  << "'\n";
    return 0;
}

int Import(ProfileStore& profile, const fs::path& source) {
    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    if (!fs::exists(status)) return profile.Error("cannot read '" + source.string() + "': no such file");
    if (fs::is_directory(status))
        return profile.Error("cannot read '" + source.string() + "': it is a folder");
    if (!fs::is_regular_file(status))
        return profile.Error("cannot read '" + source.string() +
                             "': it is a device, pipe or socket, not a regular file");
    // Base64 of the largest profile the game reads, with room to spare.
    constexpr uintmax_t kMaxImport = 4 * game::User::MaxProfileBytes;
    if (fs::file_size(source, ec) > kMaxImport)
        return profile.Error("'" + source.string() +
                             "' is far too large to be a profile; nothing was changed");
    std::ifstream file(source, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad() || !file.is_open()) return profile.Error("cannot read '" + source.string() + "'");
    // Surrounding white space (an editor's final newline) is no part of Base64 text.
    const std::string raw = content.str();
    const char* space = " \t\r\n";
    const size_t first = raw.find_first_not_of(space);
    const std::string text = first == std::string::npos
                                 ? std::string()
                                 : raw.substr(first, raw.find_last_not_of(space) + 1 - first);
    if (text.empty()) return profile.Error("'" + source.string() + "' is empty; nothing was changed");

    game::UserInfo info;
    std::string error;
    std::vector<std::string> problems;
    if (!game::User::ReadProfileText(text, info, error, &problems))
        return profile.Error("'" + source.string() + "' " + error + "; nothing was changed");
    if (!problems.empty())
        return profile.Error("'" + source.string() + "' is not a valid profile (" + ProblemList(problems) +
                             "); nothing was changed");

    if (!profile.Open()) return 1;
    const std::string old = profile.StoredText();
    if (old == text) {
        profile.out() << "the profile in '" << profile.file().string() << "' is already this one\n";
        return 0;
    }
    std::string key;
    if (!old.empty() && !profile.KeepReplaced(old, key)) return 1;
    if (!profile.store().Set(kUserDataKey, text))
        return profile.Error("cannot store the profile in '" + profile.file().string() +
                             "': " + profile.store().LastError());
    profile.out() << "imported '" << source.string() << "' into '" << profile.file().string() << "'";
    if (!key.empty()) profile.out() << "; the previous profile is kept under preference \"" << key << "\"";
    profile.out() << "\n";
    return 0;
}

int Reset(ProfileStore& profile) {
    if (!profile.Exists()) {
        profile.out() << "nothing to reset: no preferences file '" << profile.file().string() << "'\n";
        return 0;
    }
    if (!profile.Open()) return 1;
    const std::string old = profile.StoredText();
    if (old.empty()) {
        profile.out() << "nothing to reset: no profile is saved in '" << profile.file().string() << "'\n";
        return 0;
    }
    std::string key;
    if (!profile.KeepReplaced(old, key)) return 1;
    if (!profile.store().Delete(kUserDataKey))
        return profile.Error("cannot remove the profile from '" + profile.file().string() +
                             "': " + profile.store().LastError());
    profile.out() << "reset the profile in '" << profile.file().string()
                  << "'; the previous profile is kept under preference \"" << key << "\"\n";
    return 0;
}

}  // namespace

std::string ProfileUsage() {
    return "usage: desk-raid [--data-dir DIR] profile show\n"
           "       desk-raid [--data-dir DIR] profile export FILE\n"
           "       desk-raid [--data-dir DIR] profile import FILE\n"
           "       desk-raid [--data-dir DIR] profile reset\n"
           "  (--data-dir may also follow the command)\n"
           "  show         print the saved profile as JSON\n"
           "  export FILE  write the saved profile, encrypted as stored, to FILE\n"
           "  import FILE  replace the saved profile by FILE's, once it reads as a valid profile\n"
           "  reset        remove the saved profile; the next start is a first start\n"
           "  import and reset keep the replaced profile under the preference \"UserData.damaged\"\n"
           "  (or a dated variant of that key); they refuse while a game runs with the folder.\n"
           "  --data-dir DIR  the data directory (default: $XDG_DATA_HOME/desk-raid or\n"
           "                  ~/.local/share/desk-raid)\n";
}

int RunProfileCommand(const std::vector<std::string>& args) {
    return RunProfileCommand(args, std::cout, std::cerr);
}

int RunProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request request;
    const Usage usage = Parse(args, request);
    if (!usage.error.empty()) {
        err << "desk-raid profile: " << usage.error << "\n" << ProfileUsage();
        return 2;
    }
    if (request.help) {
        out << ProfileUsage();
        return 0;
    }
    ProfileStore profile(request, out, err);
    if (request.command == "show") return Show(profile);
    if (request.command == "export") return Export(profile, request.operands[0]);
    if (request.command == "import") return Import(profile, request.operands[0]);
    return Reset(profile);
}

}  // namespace app
