/*
 * Checks that creating a Title brings up the managers, logs the profile in and starts the music,
 * and that a second Title in the same session neither logs in nor asks for readiness again. The
 * fixture installs in-memory preferences and an analytics object that holds back its answer until
 * DispatchCallbacks runs. A test can therefore look at the state right after creation, then step
 * the frame loop and see the answer arrive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/Entity.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"
#include "game/data/DataManager.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServicesManager.h"
#include "game/services/PlacementAdManager.h"
#include "game/services/UnitAdManager.h"
#include "game/ui/Title.h"

namespace game {
namespace {

// Counts readiness checks and answers them from DispatchCallbacks, like the platform.
class CountingAnalytics final : public IAnalytics {
public:
    int checks = 0;
    bool collecting = false;
    void CheckDependenciesAsync(CheckCallback onComplete) override {
        ++checks;
        // Only stored, never called from here, so the caller always gets its answer later; a
        // further check before the dispatch would replace this one.
        pending = std::move(onComplete);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void DispatchCallbacks() override {
        // The callback is taken out and pending cleared before the call, so each request is
        // answered once, and a callback that starts another check does not have its new request
        // wiped out.
        if (auto done = std::move(pending)) {
            pending = nullptr;
            done(DependencyStatus::Available);
        }
    }
    CheckCallback pending;
};

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Forget();
        engine::Preferences::SetStore(std::make_unique<engine::MemoryPrefsStore>());
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        auto analytics = std::make_unique<CountingAnalytics>();
        // The raw pointer is taken before ownership moves to InstallAnalytics, and is good until
        // TearDown installs null. The local variable hides the member of the same name, hence
        // this->.
        this->analytics = analytics.get();
        InstallAnalytics(std::move(analytics));
        // Starting from a stopped clock shows that Title itself sets the scale back to 1.
        engine::Time::SetTimeScale(0);
    }
    void TearDown() override {
        // The world goes before the analytics object, so no component is left that could still
        // call it.
        Forget();
        InstallAnalytics(nullptr);
    }
    static void Forget() {
        engine::FrameLoop::ResetWorld();
        User::ForgetInstanceForTesting();
        DataManager::ForgetInstanceForTesting();
        SoundManager::ForgetInstanceForTesting();
        GameServicesManager::ForgetInstanceForTesting();
        PlacementAdManager::ForgetInstanceForTesting();
        UnitAdManager::ForgetInstanceForTesting();
    }
    static Title* MakeTitle() { return engine::Entity::Create("Title")->AddComponent<Title>(); }

    CountingAnalytics* analytics = nullptr;
    engine::FrameLoop loop;
};

TEST_F(TitleTest, StartUpBringsUpTheServicesAndTheProfileThenPlaysTheTitleMusic) {
    Title* title = MakeTitle();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(User::IsValid());
    EXPECT_TRUE(User::INSTANCE()->IsLogin);
    EXPECT_TRUE(DataManager::IsValid());
    EXPECT_TRUE(SoundManager::IsValid());
    EXPECT_TRUE(PlacementAdManager::IsValid());
    EXPECT_TRUE(UnitAdManager::IsValid());
    EXPECT_EQ(analytics->checks, 1);
    // No frame has run yet, so the callback is still pending and the status has its initial value.
    EXPECT_EQ(title->dependencyStatus, IAnalytics::DependencyStatus::UnavailableOther);
    EXPECT_FALSE(analytics->collecting) << "nothing waits for the readiness check";

    loop.Frame(1.0f / 60);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(title->dependencyStatus, IAnalytics::DependencyStatus::Available);
    EXPECT_TRUE(analytics->collecting);
    // The music fades in towards its volume.
    loop.RunSeconds(5);
    const auto* audio = engine::Audio::nullBackend();
    // Asserted first because the loop below would pass without checking anything if no such voice
    // existed.
    ASSERT_EQ(audio->CountVoices("TitleBGM"), 1);
    for (const auto& [id, voice] : audio->voices())
        if (voice.clip == "TitleBGM") {
            EXPECT_FLOAT_EQ(voice.volume, 0.5f);
        }
}

TEST_F(TitleTest, ComingBackLoggedInRepeatsNoStartUpStep) {
    MakeTitle();
    loop.Frame(1.0f / 60);
    USER::INFO().StageID = 7;  // not saved: a second Login would load the stored record over it

    // The world is not reset in between, so this Title meets the User that the first one logged
    // in.
    MakeTitle();
    loop.Frame(1.0f / 60);
    EXPECT_EQ(USER::INFO().StageID, 7);
    EXPECT_EQ(analytics->checks, 1);
}

}  // namespace
}  // namespace game
