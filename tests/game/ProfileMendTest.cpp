// Profiles the game could not play are mended on load, and a profile lost to a wrong preference
// password comes back once the password is right again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/data/DataComponents.h"
#include "game/data/DataManager.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/ProfileComponents.h"
#include "game/profile/User.h"

namespace game {
namespace {

using engine::Preferences;

class ProfileMendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        CipherSettings::ResetForTesting();
        tablePassword_ = CipherSettings::TablePassword();
        rightPassword_ = CipherSettings::PrefsPassword();
        Preferences::SetStore(nullptr);
        RegisterDataComponents();
        RegisterProfileComponents();
        DataManager::Create();
    }
    void TearDown() override {
        engine::FrameLoop::ResetWorld();
        User::ForgetInstanceForTesting();
        DataManager::ForgetInstanceForTesting();
        Preferences::SetStore(nullptr);
        CipherSettings::ResetForTesting();
    }
    void UsePassword(const std::string& password) { CipherSettings::SetForTesting(tablePassword_, password); }
    static std::string Encrypt(const std::string& plain) {
        return TextCipher::Encrypt(plain, EncryptedPrefs::privateKey()).value_or("");
    }
    // A start of the game: a fresh profile owner logs in.
    User& Start() {
        User::ForgetInstanceForTesting();
        User* user = User::INSTANCE();
        EXPECT_NE(user, nullptr);
        user->Login();
        return *user;
    }

    std::string tablePassword_;
    std::string rightPassword_;
    engine::FrameLoop loop_;
};

TEST_F(ProfileMendTest, UnplayableValuesAreMendedOnceTheOriginalKeptAndThePlayerTold) {
    struct Case {
        const char* json;
        int stage, character;
        std::vector<int32_t> owned;
        std::array<int32_t, 3> slots;
    };
    const Case cases[] = {
        {R"({"StageID":999,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})", 11, 1, {1}, {1, 0, 0}},
        {R"({"StageID":2147483647,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})", 11, 1, {1}, {1, 0, 0}},
        {R"({"StageID":1001,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})", 11, 1, {1}, {1, 0, 0}},
        {R"({"StageID":-1,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})", 1, 1, {1}, {1, 0, 0}},
        {R"({"StageID":null,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})", 1, 1, {1}, {1, 0, 0}},
        {R"({})", 1, 1, {1}, {0, 0, 0}},
        {R"({"StageID":4,"CharID":0,"CharList":[1,2],"SlotList":[1,0,0]})", 4, 1, {1, 2}, {1, 0, 0}},
        {R"({"StageID":4,"CharID":99999,"CharList":[2,99999],"SlotList":[1,0,0]})", 4, 2, {2}, {1, 0, 0}},
        {R"({"StageID":4,"CharID":3,"CharList":[1],"SlotList":[1,0,0]})", 4, 1, {1}, {1, 0, 0}},
        {R"({"StageID":4,"CharID":1,"CharList":[1],"SlotList":[1,555,-2]})", 4, 1, {1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Preferences::SetStore(nullptr);
        const std::string text = Encrypt(c.json);
        Preferences::SetString("UserData", text);
        engine::LogCapture log;
        User& user = Start();
        EXPECT_EQ(user.Info.StageID, c.stage);
        EXPECT_EQ(user.Info.CharID, c.character);
        EXPECT_EQ(user.Info.CharList, c.owned);
        EXPECT_EQ(user.Info.SlotList, c.slots);
        EXPECT_EQ(Preferences::GetString("UserData.damaged"), text);
        EXPECT_FALSE(user.PendingNotice().empty());  // waits for the message box
        EXPECT_TRUE(log.Contains("cannot play"));
        // The mended record was saved: the next start reads it cleanly and says nothing.
        log.Clear();
        User& again = Start();
        EXPECT_EQ(again.Info.StageID, c.stage);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);  // the notice goes with that line only
    }
}

TEST_F(ProfileMendTest, NegativeBalancesAndCountsComeBackToZero) {
    Preferences::SetString("UserData",
                           Encrypt(R"({"StageID":3,"CharID":1,"CharList":[1],"Cash":-5,"GameMoney":-9,
                                "ADCount":-3,"AttendanceCount":-1,"MaxSalary":-4,"TotalPlayTime":-2.5})"));
    const UserInfo& info = Start().Info;
    EXPECT_EQ(info.Cash, 0);
    EXPECT_EQ(info.GameMoney, 0);
    EXPECT_EQ(info.ADCount, 0);
    EXPECT_EQ(info.AttendanceCount, 0);
    EXPECT_EQ(info.MaxSalary, 0);
    EXPECT_EQ(info.TotalPlayTime, 0.0f);
}

TEST_F(ProfileMendTest, AProfileLostToAWrongPasswordComesBackOnceThePasswordIsRight) {
    const std::string real =
        Encrypt(R"({"StageID":6,"CharID":2,"CharList":[1,2],"Cash":300,"SlotList":[1,0,0]})");
    Preferences::SetString("UserData", real);

    UsePassword("a-wrong-password-of-thirty-five-chr");
    User& wrong = Start();
    EXPECT_EQ(wrong.Info.StageID, 1);
    EXPECT_EQ(Preferences::GetString("UserData.damaged"), real);
    wrong.Info.IsIntro = true;  // played a little: the fresh profile is saved under the wrong password
    ASSERT_TRUE(wrong.SaveData().saved);
    EXPECT_EQ(Start().Info.StageID, 1);  // still wrong: the kept one is not readable yet

    UsePassword(rightPassword_);
    User& right = Start();
    EXPECT_EQ(right.Info.StageID, 6);
    EXPECT_EQ(right.Info.Cash, 300);
    EXPECT_EQ(right.Info.CharID, 2);
    EXPECT_FALSE(right.PendingNotice().empty());
    // Restored into the store, so the start after that plays it without asking again.
    engine::LogCapture log;
    User& next = Start();
    EXPECT_EQ(next.Info.StageID, 6);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ProfileMendTest, AKeptProfileIsNotBroughtBackOverProgressNorAfterAReset) {
    const std::string kept = Encrypt(R"({"StageID":6,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})");
    // Kept by a reset or an import: never listed as unreadable, so a first start stays a first start.
    Preferences::SetString("UserData.damaged", kept);
    EXPECT_EQ(Start().Info.StageID, 1);

    // Listed as unreadable, but the current profile has progress of its own: it is left alone.
    Preferences::SetString(std::string(User::UnreadableListKey), "UserData.damaged");
    Preferences::SetString("UserData",
                           Encrypt(R"({"StageID":3,"CharID":1,"CharList":[1],"SlotList":[1,0,0]})"));
    EXPECT_EQ(Start().Info.StageID, 3);
    EXPECT_EQ(Preferences::GetString(std::string(User::UnreadableListKey)), "UserData.damaged");
}

}  // namespace
}  // namespace game
