/*
 * Runs the profile commands on the stored profile without starting the game. The words are parsed
 * into a Request, a ProfileStore is built from it, and one function per command does the work and
 * returns the exit status: 0 for done, 1 for a failure, 2 for words not understood. Show and
 * export open the store read-only; import, reset and restore take the data folder's lock first and
 * keep the old profile under a backup key before changing it. Text that is to become the profile
 * must first pass ReadProfileText and then the check against the game's tables.
 */
#include "app/ProfileCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "game/data/CharDataTable.h"
#include "game/data/SkillDataTable.h"
#include "game/data/StageDataTable.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/Names.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/ProfileRules.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/ui/StageHints.h"

namespace app {

namespace {

namespace fs = std::filesystem;

const std::string kUserDataKey(game::PrefKeys::UserData);

// Once Parse succeeds without `help`, the operand count fits the command: one for export and
// import, at most one for restore, none for show and reset. The command functions index `operands`
// relying on that.
struct Request {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> dataDir;
    bool help = false;
};

struct Usage {
    std::string error;  // empty when the words were understood
};

// Options may stand anywhere; the first plain word is the command and later ones are operands. So
// "export a.txt --data-dir d" gives command "export", operand "a.txt" and directory "d". A
// repeated --data-dir overrides the earlier one, and a lone "-" counts as a plain word.
Usage Parse(const std::vector<std::string>& args, Request& request) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            request.help = true;
        } else if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) {
            std::string value;
            if (a == "--data-dir") {
                if (i + 1 >= args.size()) return {"--data-dir needs a directory"};
                // The next word is taken as the value whatever it looks like, and `i` moves past
                // it so that it is not read again as a command or option.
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
    // Help lifts the demand for a command and operands, but a bad option met in the loop has
    // already returned its error.
    if (request.help) return {};
    if (request.command.empty()) return {"no profile command given"};
    const bool takesFile = request.command == "export" || request.command == "import";
    const bool restore = request.command == "restore";
    if (!takesFile && !restore && request.command != "show" && request.command != "reset")
        return {"unknown profile command '" + request.command + "'"};
    if (takesFile && request.operands.empty()) return {"'" + request.command + "' needs a FILE"};
    // This is also the index of the first word too many: "show x" expects 0 and names operands[0],
    // "export a b" expects 1 and names "b".
    const size_t expected = takesFile || restore ? 1 : 0;
    if (request.operands.size() > expected)
        return {"unexpected argument '" + request.operands[expected] + "' after '" + request.command + "'"};
    return {};
}

// Everything a command needs to reach the profile; the messages name the preferences file.
class ProfileStore {
public:
    // Only works out the paths; nothing is opened or locked yet. dataDir_ must stay declared
    // before file_, which is built from it. The two streams are kept by reference and must outlive
    // this object.
    ProfileStore(const Request& request, std::ostream& out, std::ostream& err)
        : dataDir_(engine::ResolveDataDirectory(request.dataDir)),
          file_(dataDir_ / engine::kPrefsFileName),
          out_(out),
          err_(err) {}

    const fs::path& file() const { return file_; }
    // A path that cannot be examined counts as missing, as the error code is dropped and nothing
    // is thrown.
    bool Exists() const {
        std::error_code ec;
        return fs::exists(file_, ec);
    }

    // For a change: the data folder's lock first, so a running game is never written under.
    bool Open() {
        // The lock stays in lock_ for the life of this object, so what a command reads after Open
        // is still current when it writes.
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
    // Valid only after Open or OpenForReading returned true; before that store_ is null.
    engine::PrefsStore& store() { return *store_; }

    // A missing key and an empty value both come back as "", which the callers take to mean that
    // no profile is saved.
    std::string StoredText() { return store_->Get(kUserDataKey).value_or(""); }

    // The stored profile must be there (show, export).
    bool NeedProfile(std::string& text) {
        // Tested before opening so that a folder never played in gets its own message instead of a
        // database error.
        if (!Exists())
            return Fail("no preferences file '" + file_.string() + "': nothing was saved there yet");
        if (!OpenForReading()) return false;
        text = StoredText();
        if (text.empty()) return Fail("no profile is saved in '" + file_.string() + "'");
        return true;
    }

    // Keeps the profile that is about to be replaced; false (with the message) when the store refuses.
    bool KeepReplaced(const std::string& old, std::string& key) {
        // An empty key is how BackupProfileText reports failure. The caller must then stop, or the
        // only copy of the old profile would be overwritten.
        key = game::User::BackupProfileText(*store_, old);
        if (key.empty())
            return Fail("the current profile could not be kept in '" + file_.string() +
                        "': " + store_->LastError() + "; nothing was changed");
        return true;
    }

    // Stores `text` as the profile, the one it replaces (`old`, when there is one) kept first under a
    // backup key named in `kept`; false (with the message) when either step is refused.
    bool StoreReplacing(const std::string& old, const std::string& text, std::string& kept) {
        // With no old profile there is nothing to keep and `kept` stays as the caller passed it,
        // so an empty key later means that no backup was made.
        if (!old.empty() && !KeepReplaced(old, kept)) return false;
        if (!store_->Set(kUserDataKey, text))
            return Fail("cannot store the profile in '" + file_.string() + "': " + store_->LastError());
        return true;
    }

    // Returns false so that the bool methods can report and leave in one statement.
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
    // Declared before store_, and so destroyed after it: the database is closed before the folder
    // is released to another process.
    std::unique_ptr<engine::DataFolderLock> lock_;
    std::unique_ptr<engine::SqlitePrefsStore> store_;
};

// Puts "; " between entries only: "a" and "b" give "a; b", and an empty list gives an empty
// string, which callers read as no problem.
std::string ProblemList(const std::vector<std::string>& problems) {
    std::string list;
    for (const std::string& p : problems) list += (list.empty() ? "" : "; ") + p;
    return list;
}

// What in `info` the game cannot play, "; "-joined; empty when it all plays. `error` is set instead
// when the game's tables cannot be read to check it against.
std::string Unplayable(game::UserInfo info, std::string& error) {
    // Built on the first call and reused, since restore may come here once for each kept profile.
    // `info` is taken by value, so any repair made while collecting the problems stays in this
    // copy and the caller's text is judged as it was given.
    static const game::CharDataTable chars;
    static const game::StageDataTable stages;
    static const game::SkillDataTable skills;
    // An empty table is taken as unreadable. Going on would measure the profile against nothing,
    // so `error` is set and the caller has to look at it before the returned list.
    if (chars.GetTotal() == 0 || stages.GetTotal() == 0 || skills.GetTotal() == 0) {
        error = "the game's data tables cannot be read, so the profile cannot be checked against them";
        return {};
    }
    return ProblemList(game::RepairUnplayable(info, {&chars, &stages, &skills}));
}

// Members that cannot be read are only a warning here, while import and restore refuse them:
// looking at a partly damaged profile changes nothing.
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
    // Only the JSON goes to `out`; the warning goes to `err`, so redirected output stays a file
    // that import can read.
    profile.out() << nlohmann::ordered_json::parse(*plain).dump(4) << "\n";
    if (!problems.empty())
        profile.err() << "desk-raid profile: warning: members the game cannot read (they load as zero): "
                      << ProblemList(problems) << "\n";
    return 0;
}

// The target is judged before the store is opened. The stored text is written without being
// decrypted or checked, so even a profile the game cannot read can be exported.
int Export(ProfileStore& profile, const fs::path& target) {
    fs::path real;
    if (std::string problem = OutputTargetProblem(target, profile.file().parent_path(), real);
        !problem.empty())
        return profile.Error("cannot export to '" + target.string() + "': it " + problem +
                             "; nothing was written");
    std::string text;
    // The bytes go to `real`, not `target`: renaming over a symlink would replace the link itself
    // instead of the file it points to.
    if (!profile.NeedProfile(text)) return 1;
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    if (std::string why = engine::WriteFileReplacing(real, text); !why.empty())
        return profile.Error("cannot write '" + target.string() + "': " + why + "; nothing was written");
    profile.out() << "exported the profile of '" << profile.file().string() << "' to '" << target.string()
                  << "'\n";
    return 0;
}

// Everything about the source is settled before the store is opened, so a bad file is refused
// without taking the lock or touching the preferences.
int Import(ProfileStore& profile, const fs::path& source) {
    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    if (!fs::exists(status)) return profile.Error("cannot read '" + source.string() + "': no such file");
    if (fs::is_directory(status))
        return profile.Error("cannot read '" + source.string() + "': it is a folder");
    // Opening or reading a pipe could block for ever, and a device may have no end, so only
    // regular files get as far as the stream.
    if (!fs::is_regular_file(status))
        return profile.Error("cannot read '" + source.string() +
                             "': it is a device, pipe or socket, not a regular file");
    // Base64 of the largest profile the game reads, with room to spare.
    constexpr uintmax_t kMaxImport = 4 * game::User::MaxProfileBytes;
    // Checked before reading, so a huge file is never pulled into memory. When the size cannot be
    // found, file_size returns the largest uintmax_t value and the file is refused here as well.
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
    // The cut runs from the first to the last character that is not white space. For "\n abc\n"
    // these are at 2 and 4, so 4 + 1 - 2 = 3 characters are kept. A file of white space alone has
    // no first one and counts as empty.
    const size_t first = raw.find_first_not_of(space);
    std::string text = first == std::string::npos
                           ? std::string()
                           : raw.substr(first, raw.find_last_not_of(space) + 1 - first);
    if (text.empty()) return profile.Error("'" + source.string() + "' is empty; nothing was changed");
    // The JSON that show prints (edited, say) is stored encrypted like the game stores it.
    if (text.front() == '{') {
        // JSON is measured against the plain limit; the larger one above allowed for the growth of
        // encoded text.
        if (text.size() > game::User::MaxProfileBytes)
            return profile.Error("'" + source.string() +
                                 "' is far too large to be a profile; nothing was changed");
        std::optional<std::string> cipher =
            game::TextCipher::Encrypt(text, game::EncryptedPrefs::privateKey());
        if (!cipher)
            return profile.Error("'" + source.string() +
                                 "' cannot be encrypted (no preference password is configured, or it is not "
                                 "UTF-8 text); nothing was changed");
        // From here edited JSON and exported text take the same path: both are encrypted text that
        // ReadProfileText has to decrypt and check.
        text = std::move(*cipher);
    }

    game::UserInfo info;
    std::string error;
    std::vector<std::string> problems;
    if (!game::User::ReadProfileText(text, info, error, &problems))
        return profile.Error("'" + source.string() + "' " + error + "; nothing was changed");
    // Such members would load as zero, so accepting the file would quietly lose progress.
    if (!problems.empty())
        return profile.Error("'" + source.string() + "' is not a valid profile (" + ProblemList(problems) +
                             "); nothing was changed");
    std::string tablesError;
    const std::string unplayable = Unplayable(info, tablesError);
    // The tables' error is looked at first, because `unplayable` is empty in that case too and
    // would pass for a good profile.
    if (!tablesError.empty()) return profile.Error(tablesError + "; nothing was changed");
    if (!unplayable.empty())
        return profile.Error("'" + source.string() + "' holds values the game cannot play (" + unplayable +
                             "); nothing was changed");

    if (!profile.Open()) return 1;
    // Read under the lock, so this is the profile that really gets replaced.
    const std::string old = profile.StoredText();
    // Compares the encrypted texts, not the values in them. Stopping here avoids a backup that
    // would be the same as the profile itself.
    if (old == text) {
        profile.out() << "the profile in '" << profile.file().string() << "' is already this one\n";
        return 0;
    }
    std::string key;
    if (!profile.StoreReplacing(old, text, key)) return 1;
    profile.out() << "imported '" << source.string() << "' into '" << profile.file().string() << "'";
    if (!key.empty()) profile.out() << "; the previous profile is kept under preference \"" << key << "\"";
    profile.out() << "\n";
    return 0;
}

// The two cases with nothing to remove are successes with status 0. The first is answered before
// Open, so it needs no lock.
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
    // The backup comes before both deletions, and a refusal ends the command with everything in
    // place. The hints are deleted first; if that fails, the profile is not deleted.
    if (!profile.KeepReplaced(old, key)) return 1;
    // A first start teaches again: the first stage's hints are kept beside the profile, not in it.
    if (!profile.store().Delete(game::StageHints::kPrefsKey) || !profile.store().Delete(kUserDataKey))
        return profile.Error("cannot remove the profile from '" + profile.file().string() +
                             "': " + profile.store().LastError());
    profile.out() << "reset the profile in '" << profile.file().string()
                  << "'; the previous profile is kept under preference \"" << key << "\"\n";
    return 0;
}

// The kept profiles, newest first: the dated keys by their stamp, then the undated first one.
std::vector<std::string> KeptProfileKeys(engine::PrefsStore& store) {
    // Kept profiles live under this key itself or under it with a stamp, and a counter when
    // needed, appended after dots. Other preferences are skipped.
    const std::string base(game::User::BackupKey);
    std::vector<std::pair<std::string, int>> dated;
    bool hasBase = false;
    for (const std::string& key : store.Keys()) {
        if (key == base) {
            hasBase = true;
        } else if (key.rfind(base + ".", 0) == 0) {
            // ".<stamp>" or ".<stamp>.<n>": the counter compares as a number.
            const std::string rest = key.substr(base.size() + 1);
            // With the base removed, "S.2" splits at index 1 into stamp "S" and counter 2. A bare
            // "S" has no dot and counts as 1, so it ranks as the oldest of its stamp.
            const size_t dot = rest.find('.');
            const int n = dot == std::string::npos ? 1 : std::atoi(rest.c_str() + dot + 1);
            dated.emplace_back(rest.substr(0, dot), n);
        }
    }
    // Sorts by stamp, then by counter, both descending. Stamps compare as text, so newest first
    // holds as long as their text order is their time order. Counters compare as numbers: S.10
    // comes before S.2, which comes before S.
    std::sort(dated.begin(), dated.end(), std::greater<>());
    std::vector<std::string> keys;
    // Rebuilds the full key from its parts; a counter of 1 is left out, as it was in the stored
    // key.
    for (const auto& [stamp, n] : dated)
        keys.push_back(base + "." + stamp + (n > 1 ? "." + std::to_string(n) : ""));
    if (hasBase) keys.push_back(base);
    return keys;
}

// Why the kept text under `key` cannot be restored, or empty when it can.
std::string CannotRestore(engine::PrefsStore& store, const std::string& key) {
    // The same tests as import, in the same order, so a backup is held to the rules of a file from
    // outside. Most reasons start with "it" because Restore puts the key in front of them.
    const std::string text = store.Get(key).value_or("");
    if (text.empty()) return "it is empty";
    game::UserInfo info;
    std::string error;
    std::vector<std::string> problems;
    if (!game::User::ReadProfileText(text, info, error, &problems)) return "it " + error;
    if (!problems.empty()) return "it is not a valid profile (" + ProblemList(problems) + ")";
    std::string tablesError;
    const std::string unplayable = Unplayable(info, tablesError);
    if (!tablesError.empty()) return tablesError;
    if (!unplayable.empty()) return "it holds values the game cannot play (" + unplayable + ")";
    return {};
}

// Brings a kept profile back: the one named, else the newest that reads as a valid profile. The
// current profile is kept first, like import and reset do.
int Restore(ProfileStore& profile, const std::optional<std::string>& wanted) {
    // Checked before Open, so a wrong data directory gets a plain message and no lock is taken.
    if (!profile.Exists())
        return profile.Error("no preferences file '" + profile.file().string() + "': nothing is kept there");
    if (!profile.Open()) return 1;
    const std::vector<std::string> kept = KeptProfileKeys(profile.store());
    if (kept.empty())
        return profile.Error("no profile is kept in '" + profile.file().string() + "'; nothing was changed");
    std::string chosen;
    std::string reasons;
    for (const std::string& key : kept) {
        // With a key named, the other kept profiles are passed over, so a bad one is reported and
        // never replaced by a different choice.
        if (wanted && key != *wanted) continue;
        const std::string why = CannotRestore(profile.store(), key);
        // The keys come newest first, so the first one that passes is the newest usable one. The
        // reasons gathered for those before it are shown only when none passes.
        if (why.empty()) {
            chosen = key;
            break;
        }
        reasons += (reasons.empty() ? "" : "; ") + ("\"" + key + "\": " + why);
    }
    // No choice and no reason together mean that the loop never met the named key. A key that was
    // found but refused leaves a reason and gets the next message.
    if (wanted && reasons.empty() && chosen.empty())
        return profile.Error("no profile is kept under preference \"" + *wanted + "\" in '" +
                             profile.file().string() + "'; nothing was changed");
    if (chosen.empty())
        return profile.Error("no kept profile can be restored (" + reasons + "); nothing was changed");

    // Read before anything is stored, so the backup made below cannot affect the text being
    // restored.
    const std::string text = profile.store().Get(chosen).value_or("");
    const std::string old = profile.StoredText();
    if (old == text) {
        profile.out() << "the profile in '" << profile.file().string() << "' is already the one kept under \""
                      << chosen << "\"\n";
        return 0;
    }
    std::string key;
    if (!profile.StoreReplacing(old, text, key)) return 1;
    // Restored by hand: the game's next start need not look at it again.
    game::User::ForgetUnreadable(profile.store(), chosen);
    profile.out() << "restored the profile kept under preference \"" << chosen << "\" into '"
                  << profile.file().string() << "'";
    if (!key.empty()) profile.out() << "; the previous profile is kept under preference \"" << key << "\"";
    profile.out() << "\n";
    return 0;
}

}  // namespace

// Printed to `out` with status 0 when help was asked for, and to `err` with status 2 after an
// error in the words.
std::string ProfileUsage() {
    return "usage: desk-raid [--data-dir DIR] profile show\n"
           "       desk-raid [--data-dir DIR] profile export FILE\n"
           "       desk-raid [--data-dir DIR] profile import FILE\n"
           "       desk-raid [--data-dir DIR] profile reset\n"
           "       desk-raid [--data-dir DIR] profile restore [KEY]\n"
           "  (--data-dir may also follow the command)\n"
           "  show         print the saved profile as JSON\n"
           "  export FILE  write the saved profile, encrypted as stored, to FILE\n"
           "  import FILE  replace the saved profile by FILE's, once it reads as a valid profile;\n"
           "               FILE holds the stored text (export) or the JSON that show prints\n"
           "  reset        remove the saved profile; the next start is a first start\n"
           "  restore [KEY] bring back a kept profile: the one under preference KEY, else the\n"
           "               newest kept one that reads as a valid profile\n"
           "  import, reset and restore keep the replaced profile under the preference\n"
           "  \"UserData.damaged\" (or a dated variant of that key); they refuse while a game runs\n"
           "  with the folder.\n"
           "  --data-dir DIR  the data directory (default: $XDG_DATA_HOME/desk-raid or\n"
           "                  ~/.local/share/desk-raid)\n";
}

int RunProfileCommand(const std::vector<std::string>& args) {
    return RunProfileCommand(args, std::cout, std::cerr);
}

// Takes its streams from the caller, so the output can be captured; the overload above passes the
// standard ones.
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
    // Built only once the words are understood, so help and usage errors never need a data
    // directory.
    ProfileStore profile(request, out, err);
    if (request.command == "show") return Show(profile);
    if (request.command == "export") return Export(profile, request.operands[0]);
    if (request.command == "import") return Import(profile, request.operands[0]);
    // Without an operand, nullopt asks Restore for the newest valid profile instead of a named
    // one.
    if (request.command == "restore")
        return Restore(profile, request.operands.empty() ? std::nullopt
                                                         : std::optional<std::string>(request.operands[0]));
    // Parse has refused every other command name, so only reset is left. A command added to Parse
    // needs its own branch above this line, or it would remove the profile.
    return Reset(profile);
}

}  // namespace app
