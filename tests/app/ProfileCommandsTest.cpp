/*
 * Runs the profile commands in-process through app::RunProfileCommand and checks three things: the
 * exit status, the text on the two streams, and what the preferences file holds afterwards. A test
 * usually seeds the store with StoreProfile, calls Run, then reads the store back with Prefs, so
 * the commands and the checks meet only in the file on disk. Status 0 means done, 1 a refusal with
 * its reason on the error stream, and 2 a wrong command line. Refusals are also checked for side
 * effects, because a refused command has to leave the store, its backups and the target as they
 * were.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProfileCommands.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/UserInfo.h"
#include "game/ui/StageHints.h"

namespace {

namespace fs = std::filesystem;

// Every test gets a fresh data directory and runs the commands against the real preferences file in it.
class ProfileCommandsTest : public ::testing::Test {
protected:
    // Names the data folder but does not create it, since one test checks that commands without a
    // profile leave it missing. The first store opened in it makes the folder.
    void SetUp() override {
        game::CipherSettings::ResetForTesting();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two test processes running the same test out of each other's
        // folder.
        root_ = fs::path(DESKRAID_TEST_BINARY_DIR) / "ProfileCommandsTest" /
                (std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        dataDir_ = root_ / "data";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Clears both streams first, so a check sees only the last command's text. The --data-dir pair
    // goes last, which leaves the command and its FILE in front.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        args.push_back("--data-dir");
        args.push_back(dataDir_.string());
        return app::RunProfileCommand(args, out_, err_);
    }

    static std::string Encrypt(const std::string& plain) {
        return game::TextCipher::Encrypt(plain, game::EncryptedPrefs::privateKey()).value();
    }
    // Two calls with the same stage have to give the same text: several tests compare the store or
    // an export with a second call instead of a saved copy.
    static std::string Record(int stage) {
        game::UserInfo info;
        info.Init();
        info.StageID = stage;
        return Encrypt(info.ToJson().dump());
    }

    // Everything the preferences file holds, read through its own store.
    std::map<std::string, std::string> Prefs() {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a store that does not
        // open is reported as a failure and gives an empty map.
        std::string error;
        auto store = engine::SqlitePrefsStore::Open((dataDir_ / engine::kPrefsFileName).string(), &error);
        EXPECT_TRUE(store) << error;
        std::map<std::string, std::string> all;
        if (store)
            for (const std::string& key : store->Keys()) all[key] = store->Get(key).value_or("");
        return all;
    }
    // Stores the text unchecked, which lets tests plant damaged profiles. The store closes on
    // return, before any command opens the same file. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void StoreProfile(const std::string& text) {
        std::string error;
        auto store = engine::SqlitePrefsStore::Open((dataDir_ / engine::kPrefsFileName).string(), &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->Set("UserData", text));
    }
    fs::path WriteFile(const std::string& name, const std::string& content) {
        fs::path file = root_ / name;
        // The stream is a temporary and closes at the end of this statement, so the content is
        // written out before a command reads the file.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path root_;
    fs::path dataDir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ProfileCommandsTest, ShowPrintsTheRecordAndExportWritesTheStoredTextAsItIs) {
    const std::string stored = Record(6);
    StoreProfile(stored);

    ASSERT_EQ(Run({"show"}), 0) << err_.str();
    // ordered_json keeps the members in printed order, so begin() below is the first member shown;
    // plain json would sort them by name.
    const auto json = nlohmann::ordered_json::parse(out_.str());
    EXPECT_EQ(json["StageID"], 6);
    EXPECT_EQ(json.begin().key(), "CharID");
    EXPECT_NE(out_.str().find("\n    \"StageID\": 6"), std::string::npos);  // pretty

    const fs::path file = root_ / "profile.txt";
    // The target already exists, so the export must replace its content and not add to it.
    WriteFile("profile.txt", "older export");
    ASSERT_EQ(Run({"export", file.string()}), 0) << err_.str();
    EXPECT_EQ(ReadFile(file), stored);
}

// A reset makes the next start a first start, the first stage's hints included; the other settings stay.
TEST_F(ProfileCommandsTest, ResetBringsTheFirstStageHintsBack) {
    StoreProfile(Record(3));
    {
        // The block closes this store before reset opens the same file.
        std::string error;
        auto store = engine::SqlitePrefsStore::Open((dataDir_ / engine::kPrefsFileName).string(), &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->Set(game::StageHints::kPrefsKey, "3"));
        ASSERT_TRUE(store->Set("Settings.Controls", "kept"));
    }
    ASSERT_EQ(Run({"reset"}), 0) << err_.str();
    auto prefs = Prefs();
    // Uses count because operator[] would add the missing key to the map.
    EXPECT_EQ(prefs.count(game::StageHints::kPrefsKey), 0u);
    EXPECT_EQ(prefs["Settings.Controls"], "kept");
}

TEST_F(ProfileCommandsTest, ImportAndResetKeepTheReplacedProfile) {
    const std::string old = Record(2);
    StoreProfile(old);
    const std::string imported = Record(9);
    // The newline after the record is not part of it: the stored text is compared below with the
    // record alone.
    const fs::path file = WriteFile("in.txt", imported + "\n");

    ASSERT_EQ(Run({"import", file.string()}), 0) << err_.str();
    auto prefs = Prefs();
    EXPECT_EQ(prefs["UserData"], imported);
    // The first profile replaced takes the plain backup key. After this import the store holds
    // stage 9 as UserData and stage 2 as UserData.damaged.
    EXPECT_EQ(prefs["UserData.damaged"], old);
    EXPECT_NE(out_.str().find("UserData.damaged"), std::string::npos);

    // The plain backup key is taken now, so stage 9 must go under another key and stage 2 must
    // stay where it is.
    ASSERT_EQ(Run({"reset"}), 0) << err_.str();
    prefs = Prefs();
    EXPECT_EQ(prefs.count("UserData"), 0u);
    EXPECT_EQ(prefs.size(), 2u);  // the first backup and a dated one holding the imported record
    // The dated key's name depends on the time of the run, so it is found as the one key that is
    // not the plain backup.
    for (const auto& [key, value] : prefs) {
        if (key != "UserData.damaged") {
            EXPECT_EQ(value, imported) << key;
        }
    }

    // With no profile left, reset still succeeds, and the count below shows that it makes no
    // further backup.
    ASSERT_EQ(Run({"reset"}), 0);
    EXPECT_NE(out_.str().find("nothing to reset"), std::string::npos);
    EXPECT_EQ(Prefs().size(), 2u);
}

// What show prints, edited by hand, goes back in encrypted as the game stores it.
TEST_F(ProfileCommandsTest, ImportTakesTheJsonThatShowPrints) {
    StoreProfile(Record(2));
    ASSERT_EQ(Run({"show"}), 0) << err_.str();
    auto json = nlohmann::ordered_json::parse(out_.str());
    json["StageID"] = 7;
    const fs::path file = WriteFile("edited.json", json.dump(4) + "\n");

    ASSERT_EQ(Run({"import", file.string()}), 0) << err_.str();
    const std::string stored = Prefs()["UserData"];
    // A JSON object starts with a brace, so a brace in the stored text would mean that the import
    // skipped encryption.
    EXPECT_EQ(stored.find('{'), std::string::npos) << "stored in the clear";
    ASSERT_EQ(Run({"show"}), 0) << err_.str();
    EXPECT_EQ(nlohmann::ordered_json::parse(out_.str()), json);
}

TEST_F(ProfileCommandsTest, ImportRefusesATextThatIsNoValidRecordAndChangesNothing) {
    const std::string old = Record(2);
    StoreProfile(old);
    const std::string good = Record(9);
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    // Going down the list, the texts get further before they fail: no file, no text, no
    // decryption, no JSON, no object, a member of the wrong type. The last three repeat this
    // without encryption, and stage 99 has the right type but cannot be played.
    const Case cases[] = {
        {"missing", (root_ / "missing.txt").string(), "no such file"},
        {"empty", WriteFile("empty.txt", "\n").string(), "is empty"},
        {"truncated", WriteFile("cut.txt", good.substr(0, good.size() - 7)).string(), "does not decrypt"},
        {"other password", WriteFile("pw.txt", game::TextCipher::Encrypt("{}", "another").value()).string(),
         "does not decrypt"},
        {"not JSON", WriteFile("json.txt", Encrypt("{\"StageID\":")).string(), "is not valid JSON"},
        {"not an object", WriteFile("array.txt", Encrypt("[]")).string(), "is not a JSON object"},
        {"bad member", WriteFile("member.txt", Encrypt(R"({"StageID":"x"})")).string(), "StageID"},
        // The plain JSON that show prints passes the same checks.
        {"plain, not JSON", WriteFile("plain.json", "{\"StageID\":").string(), "is not valid JSON"},
        {"plain, bad member", WriteFile("plain2.json", R"({"StageID":"x"})").string(), "StageID"},
        {"plain, unplayable", WriteFile("plain3.json", R"({"StageID":99})").string(), "cannot play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"import", c.file}), 1);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        // Comparing the whole map also catches a backup key made before the import was refused.
        EXPECT_EQ(Prefs(), (std::map<std::string, std::string>{{"UserData", old}}));
    }
}

TEST_F(ProfileCommandsTest, CommandsWithoutAProfileSayWhatIsMissingAndCreateNothing) {
    const fs::path file = root_ / "out.txt";
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err_.str().find("no preferences file"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"export", file.string()}), 1);
    // Unlike show and export, reset succeeds here: with no profile stored, the state it is meant
    // to reach is already there.
    EXPECT_EQ(Run({"reset"}), 0);
    // Even opening the store for a look would create the folder, so the commands must notice the
    // missing file first.
    EXPECT_FALSE(fs::exists(dataDir_));
    EXPECT_FALSE(fs::exists(file));

    StoreProfile("not a profile at all");
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err_.str().find("does not decrypt"), std::string::npos) << err_.str();
    // The error must not repeat the stored text.
    EXPECT_EQ(err_.str().find("not a profile at all"), std::string::npos);
}

TEST_F(ProfileCommandsTest, UsageErrorsExitWithTwoAndOneLineBeforeTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no profile command given"},
        {{"rename"}, "unknown profile command 'rename'"},
        {{"export"}, "'export' needs a FILE"},
        {{"import"}, "'import' needs a FILE"},
        {{"show", "extra"}, "unexpected argument 'extra' after 'show'"},
        {{"import", "a", "b"}, "unexpected argument 'b' after 'import'"},
        {{"show", "--fast"}, "unknown option '--fast'"},
        {{"show", "--data-dir"}, "--data-dir needs a directory"},
        {{"show", "--data-dir="}, "--data-dir: the directory must not be empty"},
    };
    for (const Case& c : cases) {
        // Calls the command directly because Run would append its own --data-dir and spoil the
        // cases about that option: a bare "--data-dir" would no longer be the last argument.
        std::ostringstream out, err;
        EXPECT_EQ(app::RunProfileCommand(c.args, out, err), 2) << c.message;
        const std::string text = err.str();
        // Splits at the first newline: the message must be exactly one line, and everything after
        // it exactly the usage.
        EXPECT_EQ(text.substr(0, text.find('\n')), std::string("desk-raid profile: ") + c.message);
        EXPECT_EQ(text.substr(text.find('\n') + 1), app::ProfileUsage());
    }
    // Usage that was asked for goes to the output stream with status 0, not to the error stream.
    std::ostringstream out, err;
    EXPECT_EQ(app::RunProfileCommand({"--help"}, out, err), 0);
    EXPECT_EQ(out.str(), app::ProfileUsage());
}

}  // namespace

namespace {

// Every file of a folder with its bytes, to show that a command left it exactly as it was.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Reads raw bytes without opening the database, so the snapshot itself cannot change the
    // folder. Only direct entries are listed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        files[entry.path().filename().string()] = ss.str();
    }
    return files;
}

}  // namespace

// Exporting onto the store used to replace the database and every backup in it.
TEST_F(ProfileCommandsTest, ExportRefusesTheStoreFoldersAndDevicesAndWritesNothing) {
    const std::string stored = Record(4);
    StoreProfile(stored);
    ASSERT_EQ(Run({"reset"}), 0) << err_.str();  // leaves a backup key that must survive
    // The store now holds the same record twice, as the profile and as its backup, and both must
    // survive each refusal.
    StoreProfile(stored);
    ASSERT_TRUE(fs::exists(dataDir_ / "desk-raid.lock"));  // made by reset
    const auto before = Prefs();
    const fs::path prefsFile = dataDir_ / engine::kPrefsFileName;
    // Both links lie outside the data folder, so their own paths do not give them away; the export
    // has to look at what they lead to.
    fs::create_directory_symlink(root_, root_ / "folder-link");
    fs::create_symlink(prefsFile, root_ / "store-link");

    struct Case {
        fs::path target;
        const char* message;
    };
    const Case cases[] = {
        {prefsFile, "is the preferences file itself"},
        {root_ / "store-link", "is a symlink to the preferences file itself"},
        {dataDir_, "is a folder"},
        {dataDir_ / "desk-raid.lock", "is the game's own 'desk-raid.lock'"},
        {root_ / "folder-link", "is a symlink to a folder"},
        {"/dev/null", "is a device, pipe or socket"},
        {root_ / "no-such-folder" / "out.txt", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        EXPECT_EQ(Run({"export", c.target.string()}), 1);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        // "Success" is the system's text for error number 0. It would show up if a refusal that
        // followed no failed system call still printed the last error.
        EXPECT_EQ(err_.str().find("Success"), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(Prefs(), before);
    }
    // Had the export swapped a new file in for the link, the store would be intact but the link
    // gone.
    EXPECT_TRUE(fs::is_symlink(root_ / "store-link"));

    // A link to an ordinary file is followed and stays a link.
    WriteFile("real.txt", "old");
    fs::create_symlink(root_ / "real.txt", root_ / "file-link");
    ASSERT_EQ(Run({"export", (root_ / "file-link").string()}), 0) << err_.str();
    EXPECT_TRUE(fs::is_symlink(root_ / "file-link"));
    EXPECT_EQ(ReadFile(root_ / "real.txt"), stored);
}

// show and export only read: the data folder is byte for byte what it was, however often they run.
TEST_F(ProfileCommandsTest, ShowAndExportNeverWriteTheDataFolder) {
    StoreProfile(Record(3));
    const auto before = Snapshot(dataDir_);
    // Without write permission nothing can be created in the folder, so a command that needs a
    // lock or journal file there fails. A superuser is not held back by this, and then the
    // snapshots have to show the change.
    fs::permissions(dataDir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Run({"show"}), 0) << err_.str();
    EXPECT_EQ(Run({"export", (root_ / "out.txt").string()}), 0) << err_.str();
    // Write permission must be back before TearDown, which could not delete the folder's files
    // without it.
    fs::permissions(dataDir_, fs::perms::owner_all);
    const auto after = Snapshot(dataDir_);
    // Compares inside EXPECT_TRUE so that a failure prints file counts and a name instead of raw
    // database bytes.
    EXPECT_TRUE(after == before) << after.size() << " files after, " << before.size()
                                 << " before: " << (after.empty() ? "" : after.rbegin()->first);
    EXPECT_EQ(ReadFile(root_ / "out.txt"), Record(3));
}

// Imports made while the game ran used to be lost when the game saved over them.
TEST_F(ProfileCommandsTest, ImportAndResetRefuseWhileAGameRunsAndNameIt) {
    const std::string old = Record(2);
    StoreProfile(old);
    const fs::path file = WriteFile("new.txt", Record(9));

    // The pipe tells the parent when the child holds the lock; without it the first import could
    // run before the lock is taken.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        std::string error;
        // The lock object stays in scope while the child waits in pause, so the lock is held until
        // the child is killed.
        auto lock = engine::DataFolderLock::Acquire(dataDir_, "the game", &error);
        const char byte = lock ? '1' : '0';
        // _exit ends the child at once; a normal return would run the rest of the test and
        // TearDown in a second process.
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    // Blocks until the child has tried to take the lock; '0' means that it failed and the rest
    // would prove nothing.
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');

    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"import", file.string()}, std::vector<std::string>{"reset"},
          std::vector<std::string>{"restore"}}) {
        // No profile is kept for restore to find, yet the message must be about the lock, so the
        // lock is checked first.
        SCOPED_TRACE(command[0]);
        EXPECT_EQ(Run(command), 1);
        // "the game" is the label the child passed to Acquire, and the pid is the child's own.
        EXPECT_NE(err_.str().find("pid " + std::to_string(game) + ", the game"), std::string::npos)
            << err_.str();
        EXPECT_NE(err_.str().find("nothing was changed"), std::string::npos) << err_.str();
        EXPECT_EQ(Prefs(), (std::map<std::string, std::string>{{"UserData", old}}));
    }
    EXPECT_EQ(Run({"show"}), 0) << err_.str();  // looking is fine while it runs

    // A killed game leaves no lock behind.
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has already collected the child, so its process is gone before this import asks for
    // the lock.
    EXPECT_EQ(Run({"import", file.string()}), 0) << err_.str();
    EXPECT_EQ(Prefs()["UserData"], Record(9));
}

TEST_F(ProfileCommandsTest, ImportSaysWhatTheSourceIs) {
    StoreProfile(Record(2));
    struct Case {
        fs::path source;
        const char* message;
    };
    // /dev/zero never reaches an end, so the source's kind has to be checked before it is read.
    const Case cases[] = {
        {root_ / "missing.txt", "no such file"},
        {root_, "it is a folder"},
        {"/dev/zero", "not a regular file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({"import", c.source.string()}), 1);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Prefs(), (std::map<std::string, std::string>{{"UserData", Record(2)}}));
}

// show used to take 495 MB at depth 10,000 and crash at 100,000; such a text is damaged, never read.
TEST_F(ProfileCommandsTest, ShowRefusesAProfileTooDeepOrTooLargeToBeOne) {
    struct Case {
        std::string json;
        const char* message;
    };
    // The first text opens 100,001 levels, the object and its arrays, against a limit of 64. In
    // the second, 1e400 is beyond the largest double, about 1.8e308, so the parser rejects the
    // number.
    const Case cases[] = {
        {R"({"StageID":1,"X":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nests deeper than 64"},
        {R"({"StageID":1,"Cash":1e400})", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        // Encrypted with the game's key, so decryption succeeds and the refusal comes from the
        // JSON checks.
        StoreProfile(Encrypt(c.json));
        EXPECT_EQ(Run({"show"}), 1);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
}
