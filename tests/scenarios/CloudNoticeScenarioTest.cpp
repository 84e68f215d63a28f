// The settings window's cloud buttons always say what came of the request: signed out, failed,
// nothing stored, or done, and a loaded profile is announced on the title it restarts at.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITestDriver.h"
#include "game/data/STRING.h"
#include "game/foundation/EnumReflection.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/services/GameServicesManager.h"
#include "harness/ScenarioHarness.h"
#include "platform/gameservices/LocalGameServices.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowMsg;
using game::eUIWindowType;
using platform::SavedGameStatus;

constexpr const char* kSet = "ScreenRoot/Camera/UISet/Panel/";
constexpr const char* kNotice = "ScreenRoot/Camera/UIInform/Panel/Label_Msg";

// A game-services stand-in of its own for each run, so neither its saved game nor its switches reach
// another run in this process.
struct FreshServices {
    FreshServices() { game::GameServicesManager::SetPlatform(nullptr); }
    ~FreshServices() { game::GameServicesManager::SetPlatform(nullptr); }
};

platform::LocalGameServices& Services() {
    return dynamic_cast<platform::LocalGameServices&>(game::GameServicesManager::Platform());
}

std::string Text(eUIWindowMsg msg) {
    return engine::Label::StripMarkup(game::STRING::GET(game::EnumName(msg), "{0}"));
}

// A running stage paused from the HUD, with the settings over the pause window.
void OpenSettings(ScenarioHarness& h) {
    h.StartGame([](game::UserInfo& info) { info.Cash = 321; });
    ASSERT_TRUE(h.StartCountDown());
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Pause"));
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIPause/Panel/Button_Set"));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UISet));
}

// Clicks a cloud button, answers its question with OK and waits for the request to end in a notice.
void Request(ScenarioHarness& h, const char* button) {
    ASSERT_TRUE(UITestDriver::Click(std::string(kSet) + button));
    h.Step();
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIWindowMessage/Panel/Button_OK"));
    ASSERT_TRUE(h.StepUntil(
        [&] { return !h.IsShown(eUIWindowType::UIWaiting) && h.IsShown(eUIWindowType::UIInform); }, 5))
        << "no notice";
}

struct Case {
    const char* name;
    const char* button;
    std::function<void()> setUp;
    eUIWindowMsg told;
    const char* sound;
};

// Requests that leave the game where it was: the paused stage and the device's profile stay.
TEST(CloudNoticeScenarioTest, EveryCloudRequestEndsInANotice) {
    const Case cases[] = {
        {"save signed out", "Button_CloudSave", [] { game::GameServicesManager::INSTANCE()->SignOut(); },
         eUIWindowMsg::MSG_SYSTEM_CLOUD_SIGNED_OUT, "InformError"},
        {"load signed out", "Button_CloudLoad", [] { game::GameServicesManager::INSTANCE()->SignOut(); },
         eUIWindowMsg::MSG_SYSTEM_CLOUD_SIGNED_OUT, "InformError"},
        {"save done", "Button_CloudSave", [] {}, eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE_OK, "InformOK"},
        {"save fails", "Button_CloudSave",
         [] { Services().options().failCommit = SavedGameStatus::TimeoutError; },
         eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE_ERR, "InformError"},
        {"load fails", "Button_CloudLoad",
         [] { Services().options().failOpen = SavedGameStatus::InternalError; },
         eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_ERR, "InformError"},
        {"nothing stored", "Button_CloudLoad", [] {}, eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_EMPTY,
         "InformError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshServices services;
        ScenarioHarness h;
        ASSERT_NO_FATAL_FAILURE(OpenSettings(h));
        c.setUp();
        h.Step(2);
        ASSERT_NO_FATAL_FAILURE(Request(h, c.button));
        EXPECT_EQ(UITestDriver::LabelText(kNotice), Text(c.told));
        EXPECT_EQ(h.SoundCount(c.sound), 1);
        h.Step(30);
        EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Game");
        EXPECT_TRUE(h.IsShown(eUIWindowType::UISet));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the stage stays paused";
        EXPECT_EQ(h.Profile().Cash, 321);
        ExpectNoProblems(h);
    }
}

// A load that brings a profile restarts at the title, which says where the profile came from; one that
// brings a text that cannot be read says the load failed and keeps the device's profile.
TEST(CloudNoticeScenarioTest, TheTitleSaysWhetherTheLoadedProfileWasTaken) {
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        FreshServices services;
        ScenarioHarness h;
        ASSERT_NO_FATAL_FAILURE(OpenSettings(h));
        const std::string saved = game::User::INSTANCE()->SaveData();
        ASSERT_TRUE(
            game::GameServicesManager::INSTANCE()->SaveToCloud(readable ? saved : "not a profile", [] {}));
        ASSERT_TRUE(h.StepUntil([] { return !game::GameServicesManager::INSTANCE()->IsProcessing_CD(); }, 5));
        // The device's copy moves on after the cloud copy was made.
        h.Profile().Cash = 5;
        game::User::INSTANCE()->SaveData();

        ASSERT_TRUE(UITestDriver::Click(std::string(kSet) + "Button_CloudLoad"));
        h.Step();
        ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIWindowMessage/Panel/Button_OK"));
        ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::ActiveScene().name == "Title"; }, 5));
        h.Step(2);
        ASSERT_TRUE(h.IsShown(eUIWindowType::UIInform));
        EXPECT_TRUE(h.IsShown(eUIWindowType::UITitle));
        EXPECT_EQ(UITestDriver::LabelText(kNotice), Text(readable ? eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_OK
                                                                  : eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_ERR));
        EXPECT_EQ(h.Profile().Cash, readable ? 321 : 5);
        EXPECT_EQ(game::User::INSTANCE()->CloudLoadResult, std::nullopt) << "told once";
        if (readable) ExpectNoProblems(h);
    }
}

}  // namespace
}  // namespace scenario
