#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProfileCommands.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

// Every test gets a fresh data directory and runs the commands against the real preferences file in it.
class ProfileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::CipherSettings::ResetForTesting();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(DESKRAID_TEST_BINARY_DIR) / "ProfileCommandsTest" /
                (std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        dataDir_ = root_ / "data";
    }
    void TearDown() override { fs::remove_all(root_); }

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
    static std::string Record(int stage) {
        game::UserInfo info;
        info.Init();
        info.StageID = stage;
        return Encrypt(info.ToJson().dump());
    }

    // Everything the preferences file holds, read through its own store.
    std::map<std::string, std::string> Prefs() {
        std::string error;
        auto store = engine::SqlitePrefsStore::Open((dataDir_ / engine::kPrefsFileName).string(), &error);
        EXPECT_TRUE(store) << error;
        std::map<std::string, std::string> all;
        if (store)
            for (const std::string& key : store->Keys()) all[key] = store->Get(key).value_or("");
        return all;
    }
    void StoreProfile(const std::string& text) {
        std::string error;
        auto store = engine::SqlitePrefsStore::Open((dataDir_ / engine::kPrefsFileName).string(), &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->Set("UserData", text));
    }
    fs::path WriteFile(const std::string& name, const std::string& content) {
        fs::path file = root_ / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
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
    const auto json = nlohmann::ordered_json::parse(out_.str());
    EXPECT_EQ(json["StageID"], 6);
    EXPECT_EQ(json.begin().key(), "CharID");
    EXPECT_NE(out_.str().find("\n    \"StageID\": 6"), std::string::npos);  // pretty

    const fs::path file = root_ / "profile.txt";
    WriteFile("profile.txt", "older export");
    ASSERT_EQ(Run({"export", file.string()}), 0) << err_.str();
    EXPECT_EQ(ReadFile(file), stored);
}

TEST_F(ProfileCommandsTest, ImportAndResetKeepTheReplacedProfile) {
    const std::string old = Record(2);
    StoreProfile(old);
    const std::string imported = Record(9);
    const fs::path file = WriteFile("in.txt", imported + "\n");

    ASSERT_EQ(Run({"import", file.string()}), 0) << err_.str();
    auto prefs = Prefs();
    EXPECT_EQ(prefs["UserData"], imported);
    EXPECT_EQ(prefs["UserData.damaged"], old);
    EXPECT_NE(out_.str().find("UserData.damaged"), std::string::npos);

    ASSERT_EQ(Run({"reset"}), 0) << err_.str();
    prefs = Prefs();
    EXPECT_EQ(prefs.count("UserData"), 0u);
    EXPECT_EQ(prefs.size(), 2u);  // the first backup and a dated one holding the imported record
    for (const auto& [key, value] : prefs) {
        if (key != "UserData.damaged") {
            EXPECT_EQ(value, imported) << key;
        }
    }

    ASSERT_EQ(Run({"reset"}), 0);
    EXPECT_NE(out_.str().find("nothing to reset"), std::string::npos);
    EXPECT_EQ(Prefs().size(), 2u);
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
    const Case cases[] = {
        {"missing", (root_ / "missing.txt").string(), "no such file"},
        {"empty", WriteFile("empty.txt", "\n").string(), "is empty"},
        {"truncated", WriteFile("cut.txt", good.substr(0, good.size() - 7)).string(), "does not decrypt"},
        {"other password", WriteFile("pw.txt", game::TextCipher::Encrypt("{}", "another").value()).string(),
         "does not decrypt"},
        {"not JSON", WriteFile("json.txt", Encrypt("{\"StageID\":")).string(), "is not valid JSON"},
        {"not an object", WriteFile("array.txt", Encrypt("[]")).string(), "is not a JSON object"},
        {"bad member", WriteFile("member.txt", Encrypt(R"({"StageID":"x"})")).string(), "StageID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"import", c.file}), 1);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(Prefs(), (std::map<std::string, std::string>{{"UserData", old}}));
    }
}

TEST_F(ProfileCommandsTest, CommandsWithoutAProfileSayWhatIsMissingAndCreateNothing) {
    const fs::path file = root_ / "out.txt";
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err_.str().find("no preferences file"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"export", file.string()}), 1);
    EXPECT_EQ(Run({"reset"}), 0);
    EXPECT_FALSE(fs::exists(dataDir_));
    EXPECT_FALSE(fs::exists(file));

    StoreProfile("not a profile at all");
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err_.str().find("does not decrypt"), std::string::npos) << err_.str();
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
        std::ostringstream out, err;
        EXPECT_EQ(app::RunProfileCommand(c.args, out, err), 2) << c.message;
        const std::string text = err.str();
        EXPECT_EQ(text.substr(0, text.find('\n')), std::string("desk-raid profile: ") + c.message);
        EXPECT_EQ(text.substr(text.find('\n') + 1), app::ProfileUsage());
    }
    std::ostringstream out, err;
    EXPECT_EQ(app::RunProfileCommand({"--help"}, out, err), 0);
    EXPECT_EQ(out.str(), app::ProfileUsage());
}

}  // namespace
