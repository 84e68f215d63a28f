#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Label.h"
#include "game/profile/User.h"
#include "game/ui/UIWindowMessage.h"
#include "harness/ScenarioHarness.h"

namespace scenario {
namespace {

// A disk that fills up during play: the player gets one message saying why, play goes on, and the
// next save after the disk has room again keeps the progress.
TEST(SaveFailureScenarioTest, AFailedSaveIsShownOnceAndTheNextSaveTriesAgain) {
    ScenarioHarness game;
    game.StartGame([](game::UserInfo& info) { info.StageID = 2; });
    auto* store = dynamic_cast<engine::MemoryPrefsStore*>(engine::Preferences::Store());
    ASSERT_NE(store, nullptr);
    game::User* user = game::User::INSTANCE();
    ASSERT_NE(user, nullptr);

    store->SetFailWrites(true);
    user->Info.StageID = 3;
    EXPECT_FALSE(user->SaveData().saved);
    game.Step(2);
    ASSERT_TRUE(game.IsShown(game::eUIWindowType::UIWindowMessage));
    auto* box = dynamic_cast<game::UIWindowMessage*>(game.Window(game::eUIWindowType::UIWindowMessage));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->labelMsg);
    EXPECT_EQ(
        box->labelMsg->text,
        "Progress cannot be saved: the disk is full. You can keep playing; the game will try again at the "
        "next save.");
    box->OnOKButtonClicked();
    game.Step(2);

    EXPECT_FALSE(user->SaveData().saved);  // still full: not told again
    game.Step(2);
    EXPECT_FALSE(game.IsShown(game::eUIWindowType::UIWindowMessage));

    store->SetFailWrites(false);
    EXPECT_TRUE(user->SaveData().saved);
    EXPECT_FALSE(engine::Preferences::GetString("UserData").empty());
    EXPECT_TRUE(game.IsShown(game::eUIWindowType::UILobby));
}

}  // namespace
}  // namespace scenario
