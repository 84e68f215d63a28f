// What the lobby shows the moment it opens, before the player has tapped anything.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/CharDataAccess.h"
#include "game/data/STRING.h"
#include "game/profile/UserInfo.h"
#include "game/ui/UICharacterSlot.h"
#include "game/ui/UILobby.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using game::eUIWindowType;

// The chosen character's portrait and name are up as soon as the lobby opens, for the first character
// and for one chosen in an earlier game; opening it is not choosing, so no selection sound plays.
TEST(LobbyOpeningScenarioTest, ShowsTheChosenCharactersPortraitAndNameAtOnce) {
    for (int32_t chosen : {1, 4}) {
        SCOPED_TRACE(chosen);
        ScenarioHarness run;
        run.StartGame([&](game::UserInfo& info) {
            info.CharList = {1, 4};
            info.CharID = chosen;
        });
        run.Step(15);
        auto* lobby = dynamic_cast<game::UILobby*>(run.Window(eUIWindowType::UILobby));
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(run.IsShown(eUIWindowType::UILobby));
        const game::CharData* row = game::CHARDATA::GetData(chosen);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(lobby->spritePortrait->spriteName, row->Portait);
        EXPECT_EQ(lobby->labelName->text, game::STRING::GET(row->Name, "{0}"));
        EXPECT_FALSE(lobby->labelName->text.empty());
        EXPECT_EQ(run.Profile().CharID, chosen);
        EXPECT_EQ(run.SoundCount("Select"), 0);
        ExpectNoProblems(run);
    }
}

}  // namespace
}  // namespace scenario
