/*
 * Runs cloud saves and loads through GameServicesManager against an in-memory platform, checking
 * how often each completion runs, what text it receives and what data is left behind. The fixture
 * resets the world and logs in before each test; its Save and Load helpers start an operation,
 * then run frames until the manager is idle. Tests steer the platform through services->options(),
 * which sets latency or a failure of the open, read or commit step. Loaded text waits in one slot:
 * cloud->loadedData() looks at it, while LoadedData_CD() takes it and leaves the slot empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/CipherSettings.h"
#include "game/profile/CloudDataManager.h"
#include "game/profile/ProfileComponents.h"
#include "game/profile/User.h"
#include "game/services/GameServicesManager.h"
#include "game/services/ServicesComponents.h"
#include "platform/gameservices/LocalGameServices.h"

namespace game {
namespace {

using platform::SavedGameStatus;
constexpr float kDt = 1.0f / 60;

// The two failure tests go through these one at a time and expect the same outcome for each, apart
// from the status name in the message.
const SavedGameStatus kFailures[] = {SavedGameStatus::TimeoutError, SavedGameStatus::InternalError,
                                     SavedGameStatus::AuthenticationError, SavedGameStatus::BadInputError};

class CloudTest : public ::testing::Test {
protected:
    // The order matters: the platform is installed before the manager is initialised, and a frame
    // runs before the login check because platform answers are delivered as frames run.
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        engine::Preferences::SetStore(nullptr);
        CipherSettings::SetForTesting("cloud-test-table-password", "cloud-test-prefs-password");
        RegisterServicesComponents();
        RegisterProfileComponents();
        auto local = platform::LocalGameServices::InMemory();
        // Taken before the move below, which hands the platform over and leaves local unusable.
        services = local.get();
        GameServicesManager::SetPlatform(std::move(local));
        manager = GameServicesManager::INSTANCE();
        ASSERT_NE(manager, nullptr);
        manager->Init();
        loop.Frame(kDt);
        ASSERT_TRUE(manager->IsLogin());
        cloud = manager->CDManager();
        ASSERT_NE(cloud, nullptr);
        cloud->onMessage = [this](const std::string& message) { messages.push_back(message); };
    }
    void TearDown() override {
        GameServicesManager::SetPlatform(nullptr);
        engine::FrameLoop::ResetWorld();
        engine::Preferences::SetStore(nullptr);
        CipherSettings::ResetForTesting();
    }

    // Frames until the cloud is idle and a few more, so a late second completion would show.
    void Settle() {
        // The bound of 30 keeps a stuck operation from hanging the test. It leaves ample room:
        // with latencyFrames at 3, a save's open and commit take about 6 frames.
        for (int i = 0; i < 30 && manager->IsProcessing_CD(); ++i) loop.Frame(kDt);
        // A fatal failure here returns from Settle alone, so Save and Load still go on to return
        // what they counted.
        ASSERT_FALSE(manager->IsProcessing_CD()) << "the operation never ended";
        loop.RunFrames(5, kDt);
    }

    // A whole save; returns how often its completion ran.
    int Save(const std::string& text) {
        int completions = 0;
        EXPECT_TRUE(manager->SaveToCloud(text, [&] { ++completions; }));
        Settle();
        return completions;
    }

    // A whole load; the texts its completion was given.
    std::vector<std::string> Load() {
        // Kept as a list, so that comparing it with a one-element vector checks both the text and
        // that the completion ran exactly once.
        std::vector<std::string> given;
        EXPECT_TRUE(manager->LoadFromCloud([&](const std::string& text) { given.push_back(text); }));
        Settle();
        return given;
    }

    engine::FrameLoop loop;
    // Not owned; it must not be used once TearDown has replaced the platform.
    platform::LocalGameServices* services = nullptr;
    GameServicesManager* manager = nullptr;
    CloudDataManager* cloud = nullptr;
    std::vector<std::string> messages;
};

TEST_F(CloudTest, SavedTextLoadsBackCharacterForCharacterAndIsHandedOverOnce) {
    User* user = User::INSTANCE();
    ASSERT_NE(user, nullptr);
    user->Login();
    user->Info.GameMoney = 123456789012;
    const std::string profile = user->SaveData();
    ASSERT_FALSE(profile.empty());

    // The length 10 is given because of the zero byte: 3 letters, the zero and 6 letters. Without
    // it the string would end at "nul".
    const std::string texts[] = {profile, "사원 社員 😀 \"quoted\" \\ end", std::string("nul\0inside", 10),
                                 std::string(200000, 'x')};
    for (const std::string& text : texts) {
        ASSERT_EQ(Save(text), 1);
        EXPECT_TRUE(manager->IsSuccess_CD());
        EXPECT_EQ(manager->LoadedData_CD(), "") << "a save left its payload as loaded data";

        EXPECT_EQ(Load(), std::vector<std::string>{text});
        EXPECT_TRUE(manager->IsSuccess_CD());
        // The first call takes the text and the second finds the slot empty. That also clears it
        // for the next round, whose check after Save expects no loaded data.
        EXPECT_EQ(manager->LoadedData_CD(), text);
        EXPECT_EQ(manager->LoadedData_CD(), "");
    }
}

TEST_F(CloudTest, CompletionComesOnALaterFrameAfterThePlatformAnswered) {
    services->options().latencyFrames = 3;
    int completions = 0;
    ASSERT_TRUE(manager->SaveToCloud("text", [&] { ++completions; }));
    EXPECT_TRUE(manager->IsProcessing_CD());
    EXPECT_FALSE(manager->IsSuccess_CD());
    EXPECT_EQ(completions, 0);
    // Five frames are one short of the six that the two steps need, so the save is caught between
    // its open and its commit. A different latency needs a different count here.
    loop.RunFrames(5, kDt);  // open answers after 3 frames, commit 3 frames later
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(manager->IsProcessing_CD());
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->IsSuccess_CD());
}

TEST_F(CloudTest, RestoreBringsBackTheCloudProfileAtTheNextLogin) {
    User* user = User::INSTANCE();
    user->Login();
    user->Info.StageID = 7;
    ASSERT_EQ(Save(user->SaveData()), 1);

    // The device copy now says 2 while the cloud copy still says 7, so the stage after each login
    // shows which copy was used.
    user->Info.StageID = 2;
    user->SaveData();
    user->Login();
    EXPECT_EQ(user->Info.StageID, 2) << "a save alone must not replace the profile";

    ASSERT_EQ(Load().size(), 1u);
    user->Login();
    EXPECT_EQ(user->Info.StageID, 7);
    user->Login();
    EXPECT_EQ(user->Info.StageID, 2) << "the cloud text is taken once; then the device copy";
}

TEST_F(CloudTest, StagedPayloadNeverBecomesLoadedData) {
    ASSERT_EQ(Save("first"), 1);
    ASSERT_EQ(Load().size(), 1u);
    // Loaded "first" waits for the profile load; a save meanwhile must not replace it.
    int completions = 0;
    ASSERT_TRUE(manager->SaveToCloud("second", [&] { ++completions; }));
    loop.Frame(kDt);
    // Looks without taking; LoadedData_CD() here would empty the slot and the check after Settle
    // would fail.
    EXPECT_EQ(cloud->loadedData(), "first");
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->LoadedData_CD(), "first");
    EXPECT_EQ(services->StoredSavedGame("game_save_data"), CloudDataManager::StringToBytes("second"));
}

TEST_F(CloudTest, NeverWrittenSavedGameLoadsNothing) {
    EXPECT_EQ(Load(), std::vector<std::string>{""});
    EXPECT_TRUE(manager->IsSuccess_CD());
    // LoadedData_CD() returns an empty string both for no data and for empty data, so the optional
    // is checked to show that nothing was stored.
    EXPECT_FALSE(cloud->loadedData().has_value());
    EXPECT_EQ(manager->LoadedData_CD(), "");
}

TEST_F(CloudTest, SecondLoadWhileOneRunsIsRefusedAndStartsNothing) {
    ASSERT_EQ(Save("kept"), 1);
    std::vector<std::string> first, second;
    ASSERT_TRUE(manager->LoadFromCloud([&](const std::string& t) { first.push_back(t); }));
    // Counted after the first load has queued its request, so any growth would come from the
    // refused one.
    const size_t pending = services->pendingCallbacks();
    EXPECT_FALSE(manager->LoadFromCloud([&](const std::string& t) { second.push_back(t); }));
    EXPECT_EQ(services->pendingCallbacks(), pending) << "the refused load reached the platform";
    Settle();
    EXPECT_EQ(first, std::vector<std::string>{"kept"});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(manager->LoadFromCloud(nullptr)) << "once idle, a load starts again";
    Settle();
}

TEST_F(CloudTest, OpenFailureEndsEitherOperationOnceWithItsMessage) {
    ASSERT_EQ(Save("before"), 1);
    ASSERT_EQ(Load().size(), 1u);  // loadedData now "before"
    for (SavedGameStatus failure : kFailures) {
        const std::string name = platform::SavedGameStatusName(failure);
        SCOPED_TRACE(name);
        services->options().failOpen = failure;
        messages.clear();

        EXPECT_EQ(Save("lost"), 1);
        EXPECT_FALSE(manager->IsSuccess_CD());
        EXPECT_EQ(messages, std::vector<std::string>{"Error opening Saved Game " + name});

        messages.clear();
        // A failed load still runs its completion, passing the text loaded earlier. IsSuccess_CD()
        // is what tells the failure from a fresh result.
        EXPECT_EQ(Load(), std::vector<std::string>{"before"});
        EXPECT_FALSE(manager->IsSuccess_CD());
        EXPECT_EQ(messages, std::vector<std::string>{"Error opening Saved Game " + name});
        EXPECT_EQ(cloud->loadedData(), "before") << "a failed load changed the loaded data";
    }
    services->options().failOpen.reset();
    EXPECT_EQ(services->StoredSavedGame("game_save_data"), CloudDataManager::StringToBytes("before"));
}

TEST_F(CloudTest, ReadOrCommitFailureEndsOnceAndKeepsWhatWasThere) {
    ASSERT_EQ(Save("stored"), 1);
    ASSERT_EQ(Load().size(), 1u);  // loadedData now "stored"
    for (SavedGameStatus failure : kFailures) {
        const std::string name = platform::SavedGameStatusName(failure);
        SCOPED_TRACE(name);
        messages.clear();
        services->options().failRead = failure;
        EXPECT_EQ(Load(), std::vector<std::string>{"stored"});
        EXPECT_FALSE(manager->IsSuccess_CD());
        EXPECT_EQ(cloud->loadedData(), "stored") << "a failed read changed the loaded data";
        // Unlike a failed open or commit, a failed read sends no message; it shows in the success
        // flag alone.
        EXPECT_TRUE(messages.empty());
        // Cleared before the save, so that each half of the loop meets one failure.
        services->options().failRead.reset();

        services->options().failCommit = failure;
        EXPECT_EQ(Save("lost"), 1);
        EXPECT_FALSE(manager->IsSuccess_CD());
        EXPECT_EQ(messages, std::vector<std::string>{"Error Saving " + name});
        services->options().failCommit.reset();
    }
    EXPECT_EQ(services->StoredSavedGame("game_save_data"), CloudDataManager::StringToBytes("stored"));
}

TEST_F(CloudTest, SaveBesideALoadSharesTheFlagsAndBothComplete) {
    ASSERT_EQ(Save("old"), 1);
    int loads = 0, saves = 0;
    ASSERT_TRUE(manager->LoadFromCloud([&](const std::string&) { ++loads; }));
    // Accepted while the load is still running, whereas a second load would be refused.
    ASSERT_TRUE(manager->SaveToCloud("new", [&] { ++saves; }));
    Settle();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(services->StoredSavedGame("game_save_data"), CloudDataManager::StringToBytes("new"));
}

TEST_F(CloudTest, AnswersArrivingAfterTheManagerIsGoneAreDropped) {
    services->options().latencyFrames = 3;
    int completions = 0;
    ASSERT_TRUE(manager->LoadFromCloud([&](const std::string&) { ++completions; }));
    // Destroyed before the platform's answer is due: 2 of the 3 latency frames follow, and the
    // rest pass under the next manager. The old manager pointer must not be used from here on.
    engine::Destroy(manager->entity());
    loop.RunFrames(2, kDt);
    // A new manager pumps the old answers into nothing.
    GameServicesManager* next = GameServicesManager::INSTANCE();
    ASSERT_NE(next, nullptr);
    loop.RunFrames(10, kDt);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(next->IsProcessing_CD());
}

}  // namespace
}  // namespace game
