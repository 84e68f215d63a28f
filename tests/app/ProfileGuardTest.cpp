// The profile tool refuses profiles the game could not play, and brings kept profiles back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProfileCommands.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an existing but empty data folder; the preferences file appears when Store is
// first called.
class ProfileGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::CipherSettings::ResetForTesting();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(DESKRAID_TEST_BINARY_DIR) / "ProfileGuardTest" /
                (std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
    }
    void TearDown() override { fs::remove_all(root_); }

    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        args.insert(args.end(), {"--data-dir", (root_ / "data").string()});
        return app::RunProfileCommand(args, out_, err_);
    }
    // An empty password stands for the game's own key; another one makes a record that the game
    // cannot decrypt.
    static std::string Encrypt(const std::string& plain, const std::string& password = "") {
        return game::TextCipher::Encrypt(plain,
                                         password.empty() ? game::EncryptedPrefs::privateKey() : password)
            .value();
    }
    // Opens the file anew on each call, so a check sees what is on disk. The caller owns the
    // store, and a call used as a temporary closes it at the end of the statement, before the next
    // command runs.
    std::unique_ptr<engine::SqlitePrefsStore> Store() {
        std::string error;
        auto store =
            engine::SqlitePrefsStore::Open((root_ / "data" / engine::kPrefsFileName).string(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    fs::path root_;
    std::ostringstream out_, err_;
};

TEST_F(ProfileGuardTest, ImportRefusesValuesTheGameCannotPlayNamingFieldAndValue) {
    const std::string current = Encrypt(R"({"StageID":2,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})");
    Store()->Set("UserData", current);
    struct Case {
        const char* json;
        const char* named;
    };
    // A null or missing StageID counts as 0, which is not a playable stage. CharID 99999 is also
    // in CharList, so it is refused although the profile lists it as owned. SlotList positions
    // count from 0: in [1,42,0] the 42 is SlotList[1].
    const Case cases[] = {
        {R"({"StageID":999,"CharID":1,"CharList":[1]})", "StageID 999"},
        {R"({"StageID":2147483647,"CharID":1,"CharList":[1]})", "StageID 2147483647"},
        {R"({"StageID":-1,"CharID":1,"CharList":[1]})", "StageID -1"},
        {R"({"StageID":null,"CharID":1,"CharList":[1]})", "StageID 0"},
        {R"({})", "StageID 0"},
        {R"({"StageID":3,"CharID":0,"CharList":[1]})", "CharID 0"},
        {R"({"StageID":3,"CharID":99999,"CharList":[1,99999]})", "CharID 99999"},
        {R"({"StageID":3,"CharID":1,"CharList":[1],"SlotList":[1,42,0]})", "SlotList[1] 42"},
        {R"({"StageID":3,"CharID":1,"CharList":[1],"Cash":-7})", "Cash -7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const fs::path file = root_ / "in.txt";
        // The same file is rewritten for each case, and the temporary stream closes it before the
        // import.
        std::ofstream(file) << Encrypt(c.json);
        EXPECT_EQ(Run({"import", file.string()}), 1);
        EXPECT_NE(err_.str().find(c.named), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("nothing was changed"), std::string::npos) << err_.str();
        // Compares the encrypted text itself, so even rewriting the same values in another form
        // would fail.
        EXPECT_EQ(Store()->Get("UserData"), current);
    }
}

TEST_F(ProfileGuardTest, RestoreBringsBackTheNewestKeptProfileThatReadsAndKeepsTheCurrentOne) {
    const std::string current = Encrypt(R"({"StageID":1,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})");
    const std::string real = Encrypt(R"({"StageID":7,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})");
    const std::string wrongPassword =
        Encrypt(R"({"StageID":1,"CharID":1,"CharList":[1]})", "a-wrong-password-of-thirty-five-chr");
    {
        // The dated key is the newer backup but does not decrypt, so a restore without a name has
        // to pass over it and take UserData.damaged. The block closes the store before the
        // commands open it.
        auto store = Store();
        store->Set("UserData", current);
        store->Set("UserData.damaged", real);
        store->Set("UserData.damaged.20260101T000000Z", wrongPassword);
        store->Set("UserData.unreadable", "UserData.damaged");
    }
    // Named, but it does not read: refused with the reason.
    EXPECT_EQ(Run({"restore", "UserData.damaged.20260101T000000Z"}), 1);
    EXPECT_NE(err_.str().find("does not decrypt"), std::string::npos) << err_.str();
    // A name that is not in the store is refused as well, with no fallback to another kept
    // profile.
    EXPECT_EQ(Run({"restore", "UserData.nothing"}), 1);
    EXPECT_EQ(Store()->Get("UserData"), current);

    ASSERT_EQ(Run({"restore"}), 0) << err_.str();
    // The closing quote matters: it tells the plain key from the dated one, which begins with the
    // same letters.
    EXPECT_NE(out_.str().find("\"UserData.damaged\""), std::string::npos) << out_.str();
    auto store = Store();
    EXPECT_EQ(store->Get("UserData"), real);
    // The replaced profile is kept too, and the game's next start has nothing left to offer back.
    bool currentKept = false;
    // The new backup's name is not known in advance, so it is looked for by its value. The prefix
    // ends in a dot, which leaves out the plain key.
    for (const std::string& key : store->Keys())
        if (key.rfind("UserData.damaged.", 0) == 0 && store->Get(key) == current) currentKept = true;
    EXPECT_TRUE(currentKept);
    EXPECT_FALSE(store->Get("UserData.unreadable").has_value());
}

TEST_F(ProfileGuardTest, RestoreWithNothingKeptChangesNothing) {
    // The folder exists here but holds no file; the second restore below finds a file with a
    // profile but no backup.
    EXPECT_EQ(Run({"restore"}), 1);  // no preferences file at all
    Store()->Set("UserData", Encrypt(R"({"StageID":2,"CharID":1,"CharList":[1]})"));
    EXPECT_EQ(Run({"restore"}), 1);
    EXPECT_NE(err_.str().find("no profile is kept"), std::string::npos) << err_.str();
    // Two names are a usage error, hence 2 and not the 1 of a refusal.
    EXPECT_EQ(Run({"restore", "a", "b"}), 2);
}

}  // namespace
