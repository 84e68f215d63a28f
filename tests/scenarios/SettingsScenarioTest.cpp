// The pause and settings windows on the shipped content, by clicks: the language, the music switch,
// the cloud copy of the profile and quitting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITestDriver.h"
#include "game/audio/Music.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/data/UIString.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/services/GameServicesManager.h"
#include "game/stage/GameManager.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eLanguageType;
using game::eSoundStateType;
using game::eUIWindowType;

// Both prefixes end in a slash, so At can append a child path such as "Button_OK" without adding a
// separator.
constexpr const char* kSet = "ScreenRoot/Camera/UISet/Panel/";
constexpr const char* kMessage = "ScreenRoot/Camera/UIWindowMessage/Panel/";

std::string At(const char* window, const char* path) {
    return std::string(window) + path;
}

// A running stage paused from the HUD, with the settings opened over the pause window.
void OpenSettings(ScenarioHarness& h, const std::function<void(game::UserInfo&)>& edit = {}) {
    // With no edit given, an empty function is passed on. The language test reopens the settings
    // that way for its second flag.
    h.StartGame(edit);
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there too.
    ASSERT_TRUE(h.StartCountDown());
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Pause"));
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIPause));
    ASSERT_TRUE(UITestDriver::Click("ScreenRoot/Camera/UIPause/Panel/Button_Set"));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UISet));
}

// Confirms the message box that the click just before it asked for. The step comes first because
// the box is looked for a frame after that click. No frame runs after OK, so each caller steps or
// waits for the outcome it expects.
void AnswerOK(ScenarioHarness& h) {
    h.Step();
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIWindowMessage));
    ASSERT_TRUE(UITestDriver::Click(At(kMessage, "Button_OK")));
}

// Every label that shows a text of the table, in the scene now: the pairs of what it shows and what
// the table says in the current language.
std::vector<std::pair<std::string, std::string>> LocalisedLabels() {
    std::vector<std::pair<std::string, std::string>> out;
    for (game::UIString* s : engine::FindAll<game::UIString>()) {
        const auto* label = s->GetComponent<engine::Label>();
        // A text component without a label beside it, or one in an inactive part of the scene,
        // gives no pair.
        if (label && s->entity()->IsActiveInTree())
            out.emplace_back(label->text, game::STRING::GET(s->key, "{0}"));
    }
    return out;
}

void ExpectAllLabelsIn(const char* pauseTitle) {
    const auto labels = LocalisedLabels();
    // With no labels the loop below would pass without comparing anything.
    ASSERT_FALSE(labels.empty());
    for (const auto& [shown, expected] : labels) EXPECT_EQ(shown, expected);
    // The pairs only show that labels and table agree. A literal title also catches both agreeing
    // in the wrong language.
    EXPECT_EQ(UITestDriver::LabelText("ScreenRoot/Camera/UITopBar/Panel/Button_Pause/Label"), pauseTitle);
}

TEST(SettingsScenarioTest, TheLanguageFlagsRedrawEveryLabelAfterARestartAtTheTitle) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(
        OpenSettings(h, [](game::UserInfo& info) { info.LanguageType = eLanguageType::ENG; }));
    // The current language's flag is marked and does nothing.
    EXPECT_TRUE(UITestDriver::IsShown(At(kSet, "Flag_ENG/Selected")));
    // The click's result is left unchecked; what counts is that no message box follows.
    UITestDriver::Click(At(kSet, "Flag_ENG"));
    h.Step();
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));

    // Cancel keeps everything.
    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Flag_JPN")));
    h.Step();
    ASSERT_TRUE(UITestDriver::Click(At(kMessage, "Button_Cancel")));
    h.Step();
    EXPECT_EQ(h.Profile().LanguageType, eLanguageType::ENG);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UISet));

    // The first turn uses the settings window that Cancel left open. Each turn ends in a freshly
    // started game, so the second turn finds the window closed and opens it again.
    for (auto [flag, language, pauseTitle] : {std::tuple{"Flag_JPN", eLanguageType::JPN, "ポーズ"},
                                              std::tuple{"Flag_KOR", eLanguageType::KOR, "멈춤"}}) {
        SCOPED_TRACE(flag);
        if (!h.IsShown(eUIWindowType::UISet)) {
            ASSERT_NO_FATAL_FAILURE(OpenSettings(h));
        }
        ASSERT_TRUE(UITestDriver::Click(At(kSet, flag)));
        ASSERT_NO_FATAL_FAILURE(AnswerOK(h));
        h.Step(2);
        EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Title");
        EXPECT_EQ(h.Profile().LanguageType, language);
        // Unlike ExpectAllLabelsIn, this accepts a title scene that has no table labels at all.
        for (const auto& [shown, expected] : LocalisedLabels()) EXPECT_EQ(shown, expected);
        // Saved, so the next start keeps it.
        game::UserInfo stored;
        std::string error;
        // Parses the stored text into a separate record, so a language changed only in the live
        // profile would not pass.
        ASSERT_TRUE(
            game::User::ReadProfileText(engine::Preferences::GetString("UserData"), stored, error, nullptr));
        EXPECT_EQ(stored.LanguageType, language);
        // The pause button belongs to the game scene, so the game is started again before its
        // label is read.
        h.StartGame();
        ExpectAllLabelsIn(pauseTitle);
    }
    ExpectNoProblems(h);
}

// Null when the manager, its music or the current source is absent. The tests call it afresh for
// each check instead of holding the pointer across frames.
engine::AudioSource* MusicSource() {
    game::SoundManager* sound = game::SoundManager::INSTANCE();
    game::Music* music = sound ? sound->m_Music.Get() : nullptr;
    return music ? music->CurSource() : nullptr;
}

TEST(SettingsScenarioTest, TheMusicSwitchStopsTheMusicAndStartsItAgain) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(h));
    ASSERT_EQ(h.Profile().MusicState, eSoundStateType::ON);
    ASSERT_NE(MusicSource(), nullptr);
    ASSERT_TRUE(MusicSource()->isPlaying());
    EXPECT_TRUE(UITestDriver::IsShown(At(kSet, "Button_BGM/Mark_On")));
    // Opened over the lobby: the lobby's piece is the one that comes back.
    const int started = h.SoundCount("LobbyBGM");

    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Button_BGM")));
    h.Step(3);
    EXPECT_EQ(h.Profile().MusicState, eSoundStateType::OFF);
    EXPECT_FALSE(UITestDriver::IsShown(At(kSet, "Button_BGM/Mark_On")));
    EXPECT_FALSE(MusicSource()->isPlaying());

    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Button_BGM")));
    h.Step();
    EXPECT_EQ(h.Profile().MusicState, eSoundStateType::ON);
    EXPECT_TRUE(UITestDriver::IsShown(At(kSet, "Button_BGM/Mark_On")));
    EXPECT_TRUE(MusicSource()->isPlaying());
    // Exactly one more start: music that came back without a new start would leave the count at
    // started, and a double start would give started + 2.
    EXPECT_EQ(h.SoundCount("LobbyBGM"), started + 1);
    ExpectNoProblems(h);
}

TEST(SettingsScenarioTest, ACloudLoadRestoresWhatTheCloudSaveKept) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(h, [](game::UserInfo& info) {
        info.Cash = 321;
        info.StageID = 5;
    }));
    ASSERT_TRUE(game::GameServicesManager::IsLogin());
    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Button_CloudSave")));
    ASSERT_NO_FATAL_FAILURE(AnswerOK(h));
    h.Step();
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIWaiting));
    // The waiting window closing marks the end of the save, so the cloud holds 321 and 5 before
    // the profile is changed below.
    ASSERT_TRUE(h.StepUntil([&] { return !h.IsShown(eUIWindowType::UIWaiting); }, 5));

    // Changed on the device, then loaded back from the cloud.
    h.Profile().Cash = 5;
    // Cash 5 and stage 9 both differ from the saved 321 and 5, so neither check at the end can
    // pass unless the load replaced the values.
    h.Profile().StageID = 9;
    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Button_CloudLoad")));
    ASSERT_NO_FATAL_FAILURE(AnswerOK(h));
    // A finished load returns to the title, so the scene name serves as the signal that it is
    // done.
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::ActiveScene().name == "Title"; }, 5));
    h.Step(2);
    EXPECT_EQ(h.Profile().Cash, 321);
    EXPECT_EQ(h.Profile().StageID, 5);
    ExpectNoProblems(h);
}

TEST(SettingsScenarioTest, QuittingFromTheSettingsSavesTheProfileFirst) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(OpenSettings(h));
    // A switch changes the record only; the quit must not lose it.
    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Button_SFX")));
    // Read after the click, so the final comparison holds whichever way the switch started.
    const eSoundStateType switched = h.Profile().SoundState;
    // The quit request outlives a single harness. Clearing it here ties the later check to this
    // click, and clearing it at the end keeps it from reaching other tests in the process.
    engine::Application::ResetQuit();
    ASSERT_TRUE(UITestDriver::Click(At(kSet, "Button_Exit")));
    ASSERT_NO_FATAL_FAILURE(AnswerOK(h));
    EXPECT_TRUE(engine::Application::quitRequested());
    game::UserInfo stored;
    std::string error;
    ASSERT_TRUE(
        game::User::ReadProfileText(engine::Preferences::GetString("UserData"), stored, error, nullptr));
    EXPECT_EQ(stored.SoundState, switched);
    engine::Application::ResetQuit();
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
