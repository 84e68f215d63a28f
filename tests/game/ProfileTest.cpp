/*
 * Drives the profile owner through logins, saves, runs and rewards against the real tables and
 * cipher, and checks the record in memory as well as the text left in the preference store. Login
 * reads the store, or a cloud copy that is still pending, and SaveData writes the record back
 * encrypted, so most tests change `Info`, save, and then decrypt or log in again. The platform is
 * replaced by a recorder whose answers are queued until it is pumped, which means cloud tests have
 * to run frames before they look at results. Preferences, cipher settings, clock, language source
 * and locale are process-wide state, so the fixture sets or resets them around each test. The
 * store tests use real database files in a folder of their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/data/DataComponents.h"
#include "game/data/DataManager.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/ProfileComponents.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/services/GameServicesManager.h"
#include "game/services/ServicesComponents.h"
#include "platform/gameservices/IGameServices.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::Preferences;

// The platform as the profile sees it: records reports and sign-ins, serves one saved game, and answers
// from Pump like a networked service.
class RecordingServices final : public platform::IGameServices {
public:
    // One achievement report, kept exactly as it arrived so that a test can count reports as well
    // as read them.
    struct Progress {
        std::string id;
        double value;
    };
    struct Score {
        int64_t score;
        std::string board;
    };
    std::vector<Progress> progress;
    std::vector<Score> scores;
    // Counts attempts, not successes: SignIn raises it at once, before its answer is delivered.
    int signIns = 0;
    bool signedIn = false;
    // What a cloud read will return. It is empty until a test fills it or a commit replaces it,
    // and an empty one is still answered with Success.
    std::optional<platform::Bytes> savedGame;

    void Activate(const platform::ClientConfig&, bool) override {}
    bool IsSignedIn() const override { return signedIn; }
    // The answer is always a refusal and `signedIn` is left alone, so a test that needs a
    // signed-in player sets that flag itself. The callback may be empty, hence the check before it
    // is called.
    void SignIn(std::function<void(bool)> done) override {
        ++signIns;
        Later([done] {
            if (done) done(false);
        });
    }
    void SignOut() override { signedIn = false; }
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}
    // The completion callback is dropped, so code that waited for the platform to confirm a report
    // would wait for ever here. ReportScore does the same.
    void ReportProgress(const std::string& id, double value, std::function<void(bool)>) override {
        progress.push_back({id, value});
    }
    void ReportScore(int64_t score, const std::string& board, std::function<void(bool)>) override {
        scores.push_back({score, board});
    }
    // Opening succeeds for whatever name is asked. The name is captured by value because the
    // answer runs later, when the caller's string may be gone.
    void OpenSavedGame(
        const std::string& name, platform::SavedGameSource, platform::SavedGameConflictRule,
        std::function<void(platform::SavedGameStatus, const platform::SavedGameHandle&)> done) override {
        Later([name, done] {
            platform::SavedGameHandle game;
            game.name = name;
            game.id = 1;
            done(platform::SavedGameStatus::Success, game);
        });
    }
    void ReadSavedGame(
        const platform::SavedGameHandle&,
        std::function<void(platform::SavedGameStatus, const std::optional<platform::Bytes>&)> done) override {
        // Captures `this` rather than the bytes, so the reader gets what `savedGame` holds when
        // the answer is delivered, not when it was requested.
        Later([this, done] { done(platform::SavedGameStatus::Success, savedGame); });
    }
    void CommitSavedGame(
        const platform::SavedGameHandle& game, const platform::SavedGameChange&, const platform::Bytes& data,
        std::function<void(platform::SavedGameStatus, const platform::SavedGameHandle&)> done) override {
        // The bytes are stored at once and only the answer is delayed.
        savedGame = data;
        Later([game, done] { done(platform::SavedGameStatus::Success, game); });
    }
    void Pump() override {
        // The queue is moved out before it is run because a callback may ask for something else,
        // for example a read after an open. That would append to the vector being walked and
        // invalidate the loop. Requests made during a pump therefore wait for the next one.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& f : due) f();
    }

private:
    // Nothing queued here runs inside the call that queued it, so callers meet the same ordering
    // as with a service across a network.
    void Later(std::function<void()> f) { pending_.push_back(std::move(f)); }
    std::vector<std::function<void()>> pending_;
};

// A stand-in for the lobby's skill copy.
struct Skill {
    // IsChargeItem is handed this type directly, so the member names and types have to stay usable
    // by it.
    eSkillGroup SkillGroup = eSkillGroup::None;
    eSkillType SkillType = eSkillType::None;
    int32_t Duration = 0;
    int32_t Value = 0;
    int32_t LimitCount = 0;
    // Set by an item made for this one skill type, as the spoon case below shows.
    bool isEx = false;
    // Set by an item that strengthens a whole skill group, physical or mental.
    bool isUp = false;
};

// The smallest reward CheckAttendance accepts. `Value` is an amount for money and gems but an id
// for items and characters.
struct Reward {
    eItemType ItemType;
    int64_t Value;
};

// The members in the order they must be written. The comparison is order-sensitive, so a field
// added to the record, renamed or moved has to be changed here too.
const std::vector<std::string> kFieldOrder = {
    "CharID",          "StageID",         "Cash",           "GameMoney",  "Review",      "ADCount",
    "IsIntro",         "AttendanceCount", "AttendanceDate", "MaxSalary",  "TotalSalary", "TotalPlayTime",
    "MinQualifyTime",  "LanguageType",    "MusicState",     "SoundState", "CharList",    "ItemList",
    "AchievementList", "SlotList"};

// Each test starts from an empty in-memory preference store, the real tables and passwords, and a
// recording platform; the locale variables are set by the test and restored afterwards.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        CipherSettings::ResetForTesting();
        Preferences::SetStore(nullptr);
        RegisterDataComponents();
        RegisterProfileComponents();
        RegisterServicesComponents();
        auto services = std::make_unique<RecordingServices>();
        // The plain pointer is taken before ownership moves on, because `services` is null after
        // the move. It is good only while the recorder stays installed, which is until TearDown
        // replaces it.
        services_ = services.get();
        GameServicesManager::SetPlatform(std::move(services));
        for (const char* name : kLocaleVariables) {
            // The value is copied into a string because a later setenv may invalidate the pointer
            // from getenv. An unset variable is kept as nullopt, which is different from one that
            // is set but empty.
            const char* value = std::getenv(name);
            savedLocale_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        // A fixed English locale keeps results independent of the machine the tests run on.
        SetLocale("", "", "en_US.UTF-8");
    }
    void TearDown() override {
        // The world is emptied first, and then the remembered instances are dropped, so the next
        // test cannot pick up an owner from this one.
        engine::FrameLoop::ResetWorld();
        User::ForgetInstanceForTesting();
        DataManager::ForgetInstanceForTesting();
        GameServicesManager::ForgetInstanceForTesting();
        GameServicesManager::SetPlatform(nullptr);
        User::SetClockForTesting(nullptr);
        DisplayLanguage::SetSource(nullptr);
        Preferences::SetStore(nullptr);
        // Walks what was saved rather than the list of names, so only variables SetUp really
        // recorded are touched. Both lists share the same index.
        for (size_t i = 0; i < savedLocale_.size(); ++i) {
            if (savedLocale_[i])
                setenv(kLocaleVariables[i], savedLocale_[i]->c_str(), 1);
            else
                unsetenv(kLocaleVariables[i]);
        }
    }

    // An unused variable is set to an empty string instead of being removed, so the language
    // lookup has to treat empty like absent. The last argument makes setenv overwrite a value that
    // is already there.
    static void SetLocale(const char* language, const char* lcAll, const char* lang) {
        setenv("LANGUAGE", language, 1);
        setenv("LC_ALL", lcAll, 1);
        setenv("LANG", lang, 1);
    }

    // A logged-in profile owner with the tables loaded.
    User& LoggedIn() {
        // Done on every call, since tests that loop over cases empty the world between them and
        // the tables go with it.
        DataManager::Create();
        User* user = User::INSTANCE();
        EXPECT_NE(user, nullptr);
        user->Login();
        return *user;
    }

    // Uses the profile's own key, so the result can be put under "UserData" as if a save had
    // written it. A failure fails the test and yields an empty text instead of throwing.
    static std::string Encrypt(const std::string& plain) {
        auto text = TextCipher::Encrypt(plain, EncryptedPrefs::privateKey());
        EXPECT_TRUE(text);
        return text.value_or("");
    }
    // Text that does not decrypt gives an empty string, which then fails the comparison with the
    // expected JSON.
    static std::string Decrypt(const std::string& text) {
        return TextCipher::Decrypt(text, EncryptedPrefs::privateKey()).value_or("");
    }
    static std::string StoredProfile() { return Preferences::GetString("UserData"); }
    // A playable new-player record that differs only in its stage, so the stage alone tells which
    // text a login has read.
    static std::string StoredJson(int stage) {
        UserInfo info;
        info.Init();
        info.StageID = stage;
        return info.ToJson().dump();
    }

    // Leaves `text` behind as the pending cloud copy, through a real cloud load.
    void MakeCloudPending(const std::string& text) {
        // The flag is set directly because SignIn on the recorder never succeeds.
        services_->signedIn = true;
        services_->savedGame = platform::Bytes(text.begin(), text.end());
        GameServicesManager* manager = GameServicesManager::INSTANCE();
        ASSERT_NE(manager, nullptr);
        bool done = false;
        // The return value says only that the load has started; the text arrives through the
        // callback in a later frame.
        ASSERT_TRUE(manager->LoadFromCloud([&](const std::string&) { done = true; }));
        // Opening and reading are answered in separate pumps, so one frame is not enough. The
        // limit of ten ends the test if the answer never comes. A failed ASSERT in here leaves
        // only this helper, not the test that called it.
        for (int i = 0; i < 10 && !done; ++i) loop_.Frame(1.0f / 60);
        ASSERT_TRUE(done);
    }

    // The order matters: TearDown matches these names with `savedLocale_` by position.
    static constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LANG"};
    std::vector<std::optional<std::string>> savedLocale_;
    RecordingServices* services_ = nullptr;
    engine::FrameLoop loop_;
};

// ---- first start, load and save

TEST_F(ProfileTest, FirstStartTakesTheDeviceLanguageAndTheNewPlayersValues) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        eLanguageType expected;
    };
    const Case cases[] = {
        {"", "", "ja_JP.UTF-8", eLanguageType::JPN},
        {"", "", "ko_KR.UTF-8", eLanguageType::KOR},
        {"", "", "zh_CN.UTF-8", eLanguageType::ENG},  // no Chinese texts: English, never CHN
        {"", "", "en_GB.UTF-8", eLanguageType::ENG},
        {"", "", "", eLanguageType::ENG},
        {"ko:ja", "ja_JP.UTF-8", "zh_TW.UTF-8", eLanguageType::KOR},  // LANGUAGE first, its first entry
        {"", "ja_JP.UTF-8", "ko_KR.UTF-8", eLanguageType::JPN},       // then LC_ALL, then LANG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lang);
        // World and store are renewed for each case, so every login here is a first start with no
        // profile to take a language from.
        engine::FrameLoop::ResetWorld();
        Preferences::SetStore(nullptr);
        // Has to come before the login, because that is when the device language is read.
        SetLocale(c.language, c.lcAll, c.lang);
        User& user = LoggedIn();
        const UserInfo& info = user.Info;
        EXPECT_EQ(info.LanguageType, c.expected);
        EXPECT_EQ(DisplayLanguage::Current(), c.expected);
        EXPECT_EQ(info.CharID, 1);
        EXPECT_EQ(info.StageID, 1);
        EXPECT_EQ(info.Review, eReview::C);
        EXPECT_EQ(info.CharList, std::vector<int32_t>{1});
        EXPECT_EQ(info.SlotList, (std::array<int32_t, 3>{1, 0, 0}));
        EXPECT_EQ(info.AttendanceDate, 0);
        EXPECT_EQ(info.MusicState, eSoundStateType::ON);
        EXPECT_EQ(info.SoundState, eSoundStateType::ON);
        EXPECT_TRUE(user.IsLogin);
        EXPECT_FALSE(Preferences::HasKey("UserData"));  // nothing is written before the first save
    }
}

TEST_F(ProfileTest, EveryFieldSurvivesASaveInFieldOrderAndTheSameRecordGivesTheSameText) {
    User& user = LoggedIn();
    UserInfo& info = user.Info;
    // Clears what the login filled in, so every value checked later was set by this test.
    info = UserInfo{};
    info.CharID = 3;
    info.StageID = 7;
    info.Cash = 120;
    // Does not fit in 32 bits: cut down, 5,000,000,000 would come back as 705,032,704. The dates
    // and salaries below are large for the same reason.
    info.GameMoney = 5'000'000'000;
    info.Review = eReview::A;
    info.ADCount = 2;
    info.IsIntro = true;
    info.AttendanceCount = 9;
    info.AttendanceDate = 638'000'000'000'000'000;
    info.MaxSalary = 7'000'000'001;
    info.TotalSalary = 6'000'000'002;
    // 1.5 and 2.25 are exact in binary, so they survive the trip through text without rounding.
    info.TotalPlayTime = 1.5f;
    info.MinQualifyTime = 2.25f;
    info.LanguageType = eLanguageType::JPN;
    info.MusicState = eSoundStateType::OFF;
    info.SoundState = eSoundStateType::ON;
    info.CharList = {1, 3};
    info.ItemList = {6, 2};
    info.AchievementList = {1, 14};
    info.SlotList = {4, 0, 9};
    const std::string first = user.SaveData();
    EXPECT_EQ(first, StoredProfile());
    // Encryption must give the same text for the same record; other tests rely on this when they
    // compare a stored text with a freshly encrypted one.
    EXPECT_EQ(user.SaveData(), first);

    // The ordered variant keeps members as they stand in the text. The ordinary JSON type sorts
    // them by name and would hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(Decrypt(first));
    std::vector<std::string> members;
    for (const auto& [key, value] : json.items()) members.push_back(key);
    EXPECT_EQ(members, kFieldOrder);
    // Enums are stored as numbers, so reordering an enum would change the meaning of profiles
    // already saved. Grade A is 4 here, while B is 3 and F is 0 in the tests below.
    EXPECT_EQ(json["Review"], 4);
    EXPECT_EQ(json["LanguageType"], 2);
    EXPECT_EQ(json["SlotList"], nlohmann::ordered_json::parse("[4,0,9]"));

    // A real copy is needed: `info` refers to the owner's record, which the login is about to
    // overwrite.
    const UserInfo saved = info;
    user.Login();
    EXPECT_EQ(user.Info.ToJson(), saved.ToJson());
}

TEST_F(ProfileTest, ReadingIgnoresOrderAndUnknownMembersAndLeavesMissingOnesAtZero) {
    Preferences::SetString("UserData", Encrypt(R"({"Bogus":[1],"Cash":5,"Review":3,"ItemList":[4]})"));
    engine::LogCapture log;
    const UserInfo& info = LoggedIn().Info;
    EXPECT_EQ(info.Cash, 5);
    EXPECT_EQ(info.Review, eReview::B);
    EXPECT_EQ(info.ItemList, std::vector<int32_t>{4});
    // Zero means OFF, although a new player starts with ON: members absent from a stored record do
    // not get the new player's values.
    EXPECT_EQ(info.MusicState, eSoundStateType::OFF);
    // Three empty slots count as playable, so they are left as they are and not turned into the
    // new player's 1, 0, 0.
    EXPECT_EQ(info.SlotList, (std::array<int32_t, 3>{0, 0, 0}));
    // A missing stage and character would not play: they are mended to the first ones, said in one line.
    EXPECT_EQ(info.StageID, 1);
    EXPECT_EQ(info.CharID, 1);
    EXPECT_EQ(info.CharList, std::vector<int32_t>{1});
    // Stage, character and character list were all mended, yet they share a single log line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("StageID 0: no such stage"));
}

TEST_F(ProfileTest, ASavedGradeFLoadsAsD) {
    User& user = LoggedIn();
    user.Info.Review = eReview::F;
    user.SaveData();
    user.Login();
    EXPECT_EQ(user.Info.Review, eReview::D);
    // LoadData has to convert the grade by itself as well. F is put back first so that a load that
    // did nothing would be noticed.
    user.Info.Review = eReview::F;
    user.LoadData();
    EXPECT_EQ(user.Info.Review, eReview::D);
}

TEST_F(ProfileTest, APendingCloudTextWinsOnceAndIsNotWrittenToTheDevice) {
    User& user = LoggedIn();
    user.Info.StageID = 3;
    const std::string device = user.SaveData();
    // The cloud copy holds stage 7 and the device stage 3, so each login shows which of the two it
    // used.
    MakeCloudPending(Encrypt(StoredJson(7)));

    user.Login();
    EXPECT_EQ(user.Info.StageID, 7);
    EXPECT_EQ(StoredProfile(), device);
    // The first login used up the pending text, so this one falls back to the device profile.
    user.Login();
    EXPECT_EQ(user.Info.StageID, 3);
}

// ---- damaged profiles

TEST_F(ProfileTest, ADamagedDeviceProfileIsKeptAndPlayGoesOnWithANewRecord) {
    const std::string good = Encrypt(StoredJson(5));
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The closing brace is missing, so the text decrypts but does not parse. 77777 is a marker: it
    // must not turn up in the log line checked below.
    const std::string secretJson = R"({"StageID":5,"Cash":77777)";
    // The cases fail at different stages: decryption, parsing, the kind of the top value, nesting
    // and size. The long text has 1,100,000 filler characters, which is more than 1,048,576.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "does not decrypt"},
        {"other password", TextCipher::Encrypt(StoredJson(5), "another password").value(),
         "does not decrypt"},
        {"invalid JSON", Encrypt(secretJson), "is not valid JSON"},
        {"no object", Encrypt("[5,77777]"), "is not a JSON object"},
        {"number too large for a double", Encrypt(R"({"StageID":5,"Cash":1e400})"), "is not valid JSON"},
        {"400-digit number in an unknown member",
         Encrypt(R"({"StageID":5,"Junk":)" + std::string(400, '7') + "}"), "is not valid JSON"},
        {"nested 100,000 deep",
         Encrypt(R"({"StageID":5,"Junk":)" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         "nests deeper than 64"},
        {"over a megabyte", Encrypt(R"({"StageID":5,"Junk":")" + std::string(1100000, 'x') + "\"}"),
         "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FrameLoop::ResetWorld();
        Preferences::SetStore(nullptr);
        Preferences::SetString("UserData", c.text);

        engine::LogCapture log;
        User& user = LoggedIn();
        EXPECT_EQ(user.Info.StageID, 1);
        EXPECT_EQ(user.Info.CharList, std::vector<int32_t>{1});
        EXPECT_EQ(Preferences::GetString("UserData.damaged"), c.text);
        EXPECT_EQ(StoredProfile(), c.text);  // until the next save

        // Exactly one line: the new record that takes over is playable, so no second line about
        // mended values follows.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].text;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("UserData.damaged"), std::string::npos) << line;
        // Neither the start of the stored text nor a value from inside it may be logged; the line
        // gives the reason and the backup key only.
        EXPECT_EQ(line.find(c.text.substr(0, 12)), std::string::npos) << line;
        EXPECT_EQ(line.find("77777"), std::string::npos) << line;

        // This save replaces the damaged text, so the next login is silent, while the backup stays
        // as it was.
        const std::string saved = user.SaveData();
        log.Clear();
        user.Login();
        EXPECT_EQ(log.lines().size(), 0u);
        EXPECT_EQ(StoredProfile(), saved);
        EXPECT_EQ(Preferences::GetString("UserData.damaged"), c.text);
    }
}

TEST_F(ProfileTest, ADamagedCloudTextIsKeptAndTheDeviceProfileIsUsed) {
    User& user = LoggedIn();
    user.Info.StageID = 4;
    user.SaveData();
    // One text is not JSON at all. The other has a number beyond the range of a double, and its
    // stage 9 would show if a failed read had been taken over in part.
    for (const std::string& bad : {Encrypt("not json"), Encrypt(R"({"StageID":9,"Cash":1e400})")}) {
        // With the plain key still taken, the second text would be stored under a dated key and
        // the check below would look in the wrong place.
        Preferences::DeleteKey("UserData.damaged");
        MakeCloudPending(bad);

        engine::LogCapture log;
        user.Login();
        EXPECT_EQ(user.Info.StageID, 4);
        EXPECT_EQ(Preferences::GetString("UserData.damaged"), bad);
        // The device profile must load without complaint, so the cloud text accounts for the only
        // error.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("cloud profile"));
    }
}

TEST_F(ProfileTest, MembersOfTheWrongKindStartAtZeroAndTheTextIsKept) {
    // Each wrong member fails differently: text for a number, a grade that does not exist, one bad
    // list entry and a fraction for a whole number. Only the bad entry leaves the list, so
    // [1,"x",3] becomes [1,3], and Cash is still read.
    const std::string text =
        Encrypt(R"({"StageID":"seven","Cash":12,"Review":42,"CharList":[1,"x",3],"GameMoney":1.5})");
    Preferences::SetString("UserData", text);
    engine::LogCapture log;
    const UserInfo& info = LoggedIn().Info;
    EXPECT_EQ(info.Cash, 12);
    EXPECT_EQ(info.StageID, 1);  // zero, then mended to the first stage
    EXPECT_EQ(info.GameMoney, 0);
    EXPECT_EQ(info.Review, eReview::D);  // 0 is F, which loads as D
    EXPECT_EQ(info.CharList, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Preferences::GetString("UserData.damaged"), text);
    ASSERT_EQ(log.Count(LogLevel::Error), 2);  // the unreadable members, then the mended values
    for (const char* member : {"StageID", "Review", "CharList", "GameMoney"})
        EXPECT_TRUE(log.Contains(member));
    // The log names the members but does not repeat what they held.
    EXPECT_FALSE(log.Contains("seven"));
}

TEST_F(ProfileTest, BackupKeysAreDatedWhenTakenAndCountedWhenTheDateIsTakenToo) {
    engine::MemoryPrefsStore store;
    // A fixed clock makes all the backups fall in the same second, which forces the counter after
    // the date.
    User::SetClockForTesting([] {
        return std::chrono::system_clock::time_point(
            std::chrono::seconds(1709648553));  // 2024-03-05 14:22:33
    });
    EXPECT_EQ(User::BackupProfileText(store, "first"), "UserData.damaged");
    EXPECT_EQ(User::BackupProfileText(store, "second"), "UserData.damaged.20240305T142233Z");
    EXPECT_EQ(User::BackupProfileText(store, "third"), "UserData.damaged.20240305T142233Z.2");
    EXPECT_EQ(User::BackupProfileText(store, "fourth"), "UserData.damaged.20240305T142233Z.3");
    // A text that is already kept gets its existing key back and no new entry, which is why the
    // store has four keys after five calls.
    EXPECT_EQ(User::BackupProfileText(store, "second"), "UserData.damaged.20240305T142233Z");  // kept once
    EXPECT_EQ(store.Get("UserData.damaged"), "first");
    EXPECT_EQ(store.Get("UserData.damaged.20240305T142233Z.2"), "third");
    EXPECT_EQ(store.Keys().size(), 4u);
    // When the backup cannot be written the returned key is empty, so a caller can tell that
    // nothing was kept.
    store.SetFailWrites(true);
    EXPECT_EQ(User::BackupProfileText(store, "fifth"), "");
}

// ---- failed saves and damaged stores

// The profile's own file in a fresh folder of the test's, as the game would open it.
struct StoreFolder {
    // Must stay declared before `file`: members are initialised in declaration order, and `file`
    // is built from `dir`.
    std::filesystem::path dir;
    std::filesystem::path file;
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // folders. Leftovers of an earlier run with the same id are removed first.
    explicit StoreFolder(const std::string& name)
        : dir(std::filesystem::path(DESKRAID_TEST_BINARY_DIR) / "ProfileTest" /
              (name + "-" + std::to_string(::getpid()))),
          file(dir / "prefs.sqlite3") {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~StoreFolder() { std::filesystem::remove_all(dir); }
    // May return null after recording a failure, so callers that go on to use the store should
    // check it.
    std::unique_ptr<engine::SqlitePrefsStore> Open() const {
        std::string error;
        auto store = engine::SqlitePrefsStore::Open(file.string(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::string Bytes() const { return ReadBytes(file); }
    // Reads in binary mode, so the bytes can be compared and patched by position. A file that
    // cannot be opened gives an empty string.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ProfileTest, AFailedSaveIsReturnedToldOnceAndRetriedAtTheNextSave) {
    auto memory = std::make_unique<engine::MemoryPrefsStore>();
    // Kept so that writes can be made to fail after the preferences have taken ownership. It is
    // valid while that store is installed.
    engine::MemoryPrefsStore* store = memory.get();
    Preferences::SetStore(std::move(memory));
    User& user = LoggedIn();
    user.Info.StageID = 3;
    const std::string good = user.SaveData();

    struct Case {
        engine::PrefsFailure kind;
        const char* reason;
    };
    const Case cases[] = {
        {engine::PrefsFailure::DiskFull, "the disk is full"},
        {engine::PrefsFailure::ReadOnly, "the save folder is read-only"},
        {engine::PrefsFailure::Other, "the save file cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        store->SetFailWrites(true, c.kind);
        user.Info.StageID = 4;
        engine::LogCapture log;
        const EncryptedPrefs::Result first = user.SaveData();
        EXPECT_FALSE(first.saved);
        EXPECT_EQ(first.failure, c.kind);
        // A failed save still hands back the text it tried to write, so the caller has the current
        // record even though the store does not.
        EXPECT_EQ(first.text, TextCipher::Encrypt(user.Info.ToJson().dump(), EncryptedPrefs::privateKey()));
        EXPECT_EQ(user.PendingNotice(),
                  "Progress cannot be saved: " + std::string(c.reason) +
                      ". You can keep playing; the game will try again at the next save.");
        EXPECT_FALSE(user.SaveData().saved);
        // Two failed saves give three error lines: one from the store for each attempt and a
        // single one from the profile.
        EXPECT_EQ(log.Count(LogLevel::Error) - 2, 1) << "told once, over the store's own two lines";
        EXPECT_EQ(StoredProfile(), good);

        store->SetFailWrites(false);
        EXPECT_TRUE(user.SaveData().saved);
        // Stage 4 was still in memory, so the retry writes the very text that had failed.
        EXPECT_EQ(StoredProfile(), first.text);
        // Puts the stored profile back to `good` for the next case. The successful save also lets
        // the next failure be told again, otherwise later cases would find no new line.
        user.Info.StageID = 3;
        EXPECT_TRUE(user.SaveData().saved);
    }
}

// A real database that has no room left: the write fails, the previous profile stays readable.
TEST_F(ProfileTest, AFullDiskSaveThroughARealStoreKeepsTheLastGoodProfile) {
    StoreFolder folder("full");
    auto opened = folder.Open();
    ASSERT_TRUE(opened);
    engine::SqlitePrefsStore* store = opened.get();
    Preferences::SetStore(std::move(opened));
    User& user = LoggedIn();
    ASSERT_TRUE(user.SaveData().saved);
    const std::string good = StoredProfile();

    ASSERT_TRUE(store->LimitPagesForTesting(3));
    // 20,000 entries make about 40,000 characters of JSON before encryption, far beyond three
    // pages of 4096 bytes.
    user.Info.ItemList.assign(20000, 7);  // a profile that needs pages the file may not grow by
    const EncryptedPrefs::Result result = user.SaveData();
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.failure, engine::PrefsFailure::DiskFull);
    EXPECT_NE(user.PendingNotice().find("the disk is full"), std::string::npos) << user.PendingNotice();
    EXPECT_EQ(StoredProfile(), good);

    // Closes the store first, so the reopened one reads what is really on the disk.
    Preferences::SetStore(nullptr);
    EXPECT_EQ(folder.Open()->Get("UserData"), good);
}

// A bad page under "UserData": the file is never written over but kept beside, and play goes on.
TEST_F(ProfileTest, ADamagedStoreIsKeptBesideAndAFreshOneIsMade) {
    StoreFolder folder("damaged");
    {
        // The inner block closes the store at its end, so that the main file is complete before
        // its bytes are read and changed.
        auto store = folder.Open();
        ASSERT_TRUE(store->Set("Volume", "7"));
        // The 20,000 extra characters make the value too long for one page, so the database
        // spreads it over a chain of overflow pages. "Volume" is short and stays readable.
        ASSERT_TRUE(store->Set("UserData", Encrypt(StoredJson(6)) + std::string(20000, 'Q')));
    }
    // Point the first overflow page of the value at a page the file does not have.
    std::string bytes = folder.Bytes();
    const size_t page = 4096;
    size_t at = bytes.find(std::string(200, 'Q'));
    ASSERT_NE(at, std::string::npos);
    // Rounds up to the next page start: a match at 5000 gives (5000 / 4096 + 1) * 4096 = 8192. The
    // check that follows stops the test if the page size or layout is different.
    at = (at / page + 1) * page;  // the next page of the chain is all Q after its 4-byte link
    ASSERT_EQ(bytes.substr(at + 4, 8), "QQQQQQQQ");
    // The link is a big-endian page number, and this sets it to 2,147,483,647.
    bytes.replace(at, 4, "\x7f\xff\xff\xff");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the store is opened again.
    std::ofstream(folder.file, std::ios::binary | std::ios::trunc) << bytes;

    // Opening still works, since the damage lies only in the chain of one value. It comes to light
    // when the login reads the profile.
    Preferences::SetStore(folder.Open());
    engine::LogCapture log;
    User& user = LoggedIn();
    EXPECT_EQ(user.Info.StageID, 1);

    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir))
        if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0 &&
            entry.path().extension() != ".sqlite3-wal")
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    // Byte for byte the same: the damaged file was moved or copied without any attempt to repair
    // it in place.
    EXPECT_EQ(StoreFolder::ReadBytes(kept[0]), bytes);
    EXPECT_NE(user.PendingNotice().find(kept[0].string()), std::string::npos) << user.PendingNotice();
    EXPECT_TRUE(log.Contains(kept[0].string()));

    // The fresh file has what still read, and takes the next save.
    EXPECT_EQ(Preferences::GetString("Volume"), "7");
    user.Info.StageID = 2;
    EXPECT_TRUE(user.SaveData().saved);
    Preferences::SetStore(nullptr);
    EXPECT_EQ(Decrypt(folder.Open()->Get("UserData").value_or("")), user.Info.ToJson().dump());
}

TEST_F(ProfileTest, AStoreSetAsideAtStartUpIsToldAtTheFirstFrame) {
    // Static, so it can be called before a profile owner exists. The test then runs one Update by
    // hand instead of a whole frame.
    User::TellDamagedStoreKept("/data/prefs.sqlite3.damaged-20261224T120000Z");
    User& user = LoggedIn();
    user.Update();
    EXPECT_EQ(
        user.PendingNotice(),
        "The save file was damaged, so it was kept as /data/prefs.sqlite3.damaged-20261224T120000Z and a new "
        "one was created.");
}

// ---- runs

TEST_F(ProfileTest, RestartStartsANewRunAndTheItemsDecideTheGradeAndTheSlots) {
    const int32_t elite = static_cast<int32_t>(eItemStringIndex::ITEM_ELITE_ID_CARD);
    const int32_t unlock = static_cast<int32_t>(eItemStringIndex::ITEM_UNLOCK_SKILL);
    struct Case {
        std::vector<int32_t> items;
        eReview review;
        std::array<int32_t, 3> slots;
    };
    // Without items a run starts at grade C with only the first slot filled. The elite card lifts
    // the grade to B, and the unlock item keeps the slots; the last case shows that the two do not
    // interfere.
    const Case cases[] = {
        {{}, eReview::C, {1, 0, 0}},
        {{elite}, eReview::B, {1, 0, 0}},
        {{unlock}, eReview::C, {4, 5, 7}},
        {{unlock, elite}, eReview::B, {4, 5, 7}},
    };
    User& user = LoggedIn();
    for (const Case& c : cases) {
        UserInfo& info = user.Info;
        info.ItemList = c.items;
        // Every value is set away from its starting point, so the checks can tell what Restart
        // clears from what it carries over.
        info.StageID = 9;
        info.Review = eReview::S;
        info.SlotList = {4, 5, 7};
        info.ADCount = 3;
        info.TotalSalary = 900;
        info.MaxSalary = 1000;
        info.MinQualifyTime = 4;
        info.Cash = 50;
        info.CharID = 2;
        info.IsIntro = true;
        user.IsNewRecord = true;
        user.Restart();
        EXPECT_EQ(info.Review, c.review);
        EXPECT_EQ(info.SlotList, c.slots);
        EXPECT_EQ(info.StageID, 1);
        EXPECT_EQ(info.ADCount, 0);
        EXPECT_EQ(info.TotalSalary, 0);
        EXPECT_EQ(info.MinQualifyTime, 0);
        EXPECT_FALSE(user.IsNewRecord);
        // From here on: the salary record, cash, character and intro flag belong to the player,
        // not to the run, and survive it.
        EXPECT_EQ(info.MaxSalary, 1000);
        EXPECT_EQ(info.Cash, 50);
        EXPECT_EQ(info.CharID, 2);
        EXPECT_TRUE(info.IsIntro);
        // The test never calls SaveData here, so the stored text proves that Restart saves by
        // itself, after all its changes.
        EXPECT_EQ(Decrypt(StoredProfile()), info.ToJson().dump());
    }
}

TEST_F(ProfileTest, StageAndReviewStopAtTheirBoundsAndSaveEveryTime) {
    User& user = LoggedIn();
    struct Case {
        std::function<void()> op;
        int32_t stage;
        eReview review;
        int32_t stageAfter;
        eReview reviewAfter;
    };
    // Each operation is tried one step before its bound and on it: stage 11 is the last, S the
    // highest grade and F the lowest.
    const Case cases[] = {
        {[&] { user.IncreaseStage(); }, 10, eReview::C, 11, eReview::C},
        {[&] { user.IncreaseStage(); }, 11, eReview::C, 11, eReview::C},
        {[&] { user.IncreaseReview(); }, 1, eReview::A, 1, eReview::S},
        {[&] { user.IncreaseReview(); }, 1, eReview::S, 1, eReview::S},
        {[&] { user.DecreaseReview(); }, 1, eReview::D, 1, eReview::F},
        {[&] { user.DecreaseReview(); }, 1, eReview::F, 1, eReview::F},
    };
    for (const Case& c : cases) {
        // Removes the earlier text, so a step that changes nothing, such as 11 to 11, must still
        // write a profile to pass.
        Preferences::DeleteKey("UserData");
        user.Info.StageID = c.stage;
        user.Info.Review = c.review;
        c.op();
        EXPECT_EQ(user.Info.StageID, c.stageAfter);
        EXPECT_EQ(user.Info.Review, c.reviewAfter);
        EXPECT_EQ(Decrypt(StoredProfile()), user.Info.ToJson().dump());
    }
}

// ---- currencies and salary

TEST_F(ProfileTest, SpendingRefusesMoreThanTheBalance) {
    User& user = LoggedIn();
    struct Case {
        int64_t balance;
        int64_t amount;
        bool ok;
        int64_t after;
    };
    // Spending the whole balance is allowed; one more than the balance is refused and takes
    // nothing.
    const Case cases[] = {{500, 500, true, 0}, {500, 501, false, 500}, {0, 1, false, 0}};
    for (const Case& c : cases) {
        user.Info.Cash = static_cast<int32_t>(c.balance);
        EXPECT_EQ(user.SubCash(static_cast<int32_t>(c.amount)), c.ok);
        EXPECT_EQ(user.Info.Cash, c.after);
        // The same cases moved up by five thousand million, to check that the game money
        // comparison uses all 64 bits. A refused 5,000,000,501 leaves 5,000,000,500 in place.
        user.Info.GameMoney = c.balance + 5'000'000'000;
        EXPECT_EQ(user.SubGameMoney(c.amount + 5'000'000'000), c.ok);
        EXPECT_EQ(user.Info.GameMoney, c.after + (c.ok ? 0 : 5'000'000'000));
    }
}

TEST_F(ProfileTest, OnlyASalaryAboveTheRecordIsANewRecordAndReachesTheLeaderboard) {
    User& user = LoggedIn();
    user.Info.MaxSalary = 1000;
    user.Info.TotalSalary = 400;
    user.Info.GameMoney = 50;
    // 400 + 600 only equals the record of 1000, so it does not count as a new one. The money still
    // rises from 50 to 650.
    user.AddTotalSalary(600);  // exactly the record
    EXPECT_FALSE(user.IsNewRecord);
    EXPECT_EQ(user.Info.GameMoney, 650);
    user.SaveLeaderboard();
    EXPECT_TRUE(services_->scores.empty());

    // One more makes the total 1001, which passes the record; this reaches the salary through the
    // attendance path.
    user.CheckAttendance(Reward{eItemType::GameMoney, 1});  // attendance money counts as salary
    EXPECT_TRUE(user.IsNewRecord);
    EXPECT_EQ(user.Info.MaxSalary, 1001);
    EXPECT_EQ(user.Info.GameMoney, 651);

    services_->signedIn = false;
    user.SaveLeaderboard();
    EXPECT_EQ(services_->signIns, 1);  // signed out: a sign-in starts, the score goes out anyway
    ASSERT_EQ(services_->scores.size(), 1u);
    EXPECT_EQ(services_->scores[0].score, 1001);
    EXPECT_EQ(services_->scores[0].board, "leaderboard_total_salary");
    // Sending the score does not clear the flag, so the result can still be shown as a new record.
    // Restart is what resets it.
    EXPECT_TRUE(user.IsNewRecord);
}

TEST_F(ProfileTest, AttendanceRewardsGoToTheirCurrency) {
    User& user = LoggedIn();
    user.Info.Cash = 10;
    // The same field is read in two ways: 30 gems are added to the 10 cash, while 9 and 4 are ids
    // put into the owned lists. The repeated item is kept once.
    user.CheckAttendance(Reward{eItemType::Gem, 30});
    user.CheckAttendance(Reward{eItemType::Item, 9});
    user.CheckAttendance(Reward{eItemType::Item, 9});
    user.CheckAttendance(Reward{eItemType::Char, 4});
    EXPECT_EQ(user.Info.Cash, 40);
    EXPECT_EQ(user.Info.ItemList, std::vector<int32_t>{9});
    EXPECT_EQ(user.Info.CharList, (std::vector<int32_t>{1, 4}));
    user.DeleteItem(9);
    // Deleting an item that is no longer owned does nothing.
    user.DeleteItem(9);
    EXPECT_TRUE(user.Info.ItemList.empty());
}

// ---- achievements and skills

TEST_F(ProfileTest, AnAchievementIsRecordedAndReportedOnce) {
    User& user = LoggedIn();
    user.SetAchievement(eAchievementType::ACHIEVEMENT_STAGE_CLEAR, 3);
    user.SetAchievement(eAchievementType::ACHIEVEMENT_STAGE_CLEAR, 3);
    user.SetAchievement(eAchievementType::ACHIEVEMENT_STAGE_CLEAR, 99);  // no such row
    user.AddChar(1);                                                     // owned already
    user.AddChar(99);                                                    // no such character
    // Five calls, one report: the repeated achievement, both unknown ids and the owned character
    // send nothing and leave the lists alone.
    ASSERT_EQ(services_->progress.size(), 1u);
    EXPECT_EQ(services_->progress[0].id, "achievement_stage_03");
    EXPECT_EQ(services_->progress[0].value, 100.0);
    EXPECT_EQ(user.Info.AchievementList, std::vector<int32_t>{3});
    EXPECT_EQ(user.Info.CharList, std::vector<int32_t>{1});

    user.AddChar(2);  // the second character is the friend achievement
    ASSERT_EQ(services_->progress.size(), 2u);
    EXPECT_EQ(services_->progress[1].id, "achievement_friend_02");
    // The friend achievement is stored as 14, the id of its row in the table, not as the
    // character's number 2.
    EXPECT_EQ(user.Info.AchievementList, (std::vector<int32_t>{3, 14}));
}

TEST_F(ProfileTest, TheSkillBonusAddsToTheSkillEachTimeItIsApplied) {
    using I = eItemStringIndex;
    struct Case {
        const char* name;
        I item;
        Skill skill;
        Skill once;
        Skill twice;
    };
    const auto P = eSkillGroup::Physical;
    const auto M = eSkillGroup::Mental;
    // The steps show what is added per call: the physical item adds 20 to Value (30, 50, 70), the
    // mental one 10 to Duration (8, 18, 28), and the spoon one 2 to LimitCount (2, 4, 6). The
    // banana item matches neither the group nor the type of its skill, so nothing changes.
    const Case cases[] = {
        {"physical",
         I::ITEM_PHYSICAL_UP,
         {P, eSkillType::SpeedUp, 8, 30, 2, false, false},
         {P, eSkillType::SpeedUp, 8, 50, 2, false, true},
         {P, eSkillType::SpeedUp, 8, 70, 2, false, true}},
        {"mental",
         I::ITEM_MENTAL_UP,
         {M, eSkillType::Shield, 8, 0, 2, false, false},
         {M, eSkillType::Shield, 18, 0, 2, false, true},
         {M, eSkillType::Shield, 28, 0, 2, false, true}},
        {"type",
         I::ITEM_SPOON_EX,
         {M, eSkillType::Spoon, 10, 0, 2, false, false},
         {M, eSkillType::Spoon, 10, 0, 4, true, false},
         {M, eSkillType::Spoon, 10, 0, 6, true, false}},
        {"other",
         I::ITEM_BANANA_EX,
         {P, eSkillType::SpeedUp, 8, 30, 2, false, false},
         {P, eSkillType::SpeedUp, 8, 30, 2, false, false},
         {P, eSkillType::SpeedUp, 8, 30, 2, false, false}},
    };
    User& user = LoggedIn();
    // Group and type are left out of the comparison, so a change to either would not be noticed
    // here.
    auto same = [](const Skill& a, const Skill& b) {
        return a.Duration == b.Duration && a.Value == b.Value && a.LimitCount == b.LimitCount &&
               a.isEx == b.isEx && a.isUp == b.isUp;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tested item sits between two others that must not affect the skill, so the whole
        // list has to be searched.
        user.Info.ItemList = {static_cast<int32_t>(I::ITEM_NO_AD), static_cast<int32_t>(c.item), 999};
        EXPECT_TRUE(user.IsChargeItem(c.item));
        Skill skill = c.skill;
        // The skill is changed in place and the same object is returned. The bonus is not
        // remembered, so a caller that wants it once must start from a fresh copy each time.
        EXPECT_EQ(&user.IsChargeItem(skill), &skill);
        EXPECT_TRUE(same(skill, c.once));
        user.IsChargeItem(skill);
        EXPECT_TRUE(same(skill, c.twice));
    }
    // The list still holds the last case's items, and the elite card is not among them.
    EXPECT_FALSE(user.IsChargeItem(I::ITEM_ELITE_ID_CARD));
}

}  // namespace
}  // namespace game
