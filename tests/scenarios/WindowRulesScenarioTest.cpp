// The rules of the windows around play that a player meets in passing: the back key on the title, the
// help pages on both scenes, the intro, the lobby's lists and markers, the purchase while signed out, the
// notices' sounds and the tooltip's place.
#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/data/SkillDataAccess.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/Character.h"
#include "game/ui/UICharacterSlot.h"
#include "game/ui/UIIntro.h"
#include "game/ui/UISLTooltip.h"
#include "game/ui/UITooltipContent.h"
#include "game/ui/UIWindowManager.h"
#include "tests/scenarios/WindowsFixture.h"

namespace scenario {
namespace {

using WindowRulesTest = WindowsFixture;

void PressEscape(ScenarioHarness& h) {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    h.Step(2);
}

// On the title the back key closes the open help page first; only the next one asks whether to quit.
// Closing a page on the title shows nothing else.
TEST_F(WindowRulesTest, TitleBackKeyClosesTheHelpPageThenAsksToQuit) {
    h.Step(kSettle);
    ASSERT_TRUE(Tap("ScreenRoot/Camera/UITitle/Panel/Button_Help"));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UITutorial1));
    EXPECT_EQ(h.SoundCount("Page"), 1);
    ASSERT_TRUE(Tap(Path(eUIWindowType::UITutorial1, "Button_Next")));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UITutorial2));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UITutorial1));
    PressEscape(h);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UITutorial2));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    PressEscape(h);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIWindowMessage));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UITitle));
    ExpectNoProblems(h);
}

// In the game scene the help pages run back and forth through all seven and their close brings the
// lobby back; on the title the close leaves only the title.
TEST_F(WindowRulesTest, HelpPagesTurnBothWaysAndCloseByScene) {
    h.Step(kSettle);
    ASSERT_TRUE(Tap("ScreenRoot/Camera/UITitle/Panel/Button_Help"));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UITutorial1, "Button_Close")));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UITutorial1));
    EXPECT_EQ(h.SoundCount("Close"), 1);

    StartGame({});
    auto* manager = game::UIWindowManager::Get();
    manager->CloseWindow(eUIWindowType::UILobby);
    manager->ShowWindow(eUIWindowType::UITutorial1);
    h.Step(kSettle);
    const eUIWindowType pages[] = {eUIWindowType::UITutorial1, eUIWindowType::UITutorial2,
                                   eUIWindowType::UITutorial3, eUIWindowType::UITutorial4,
                                   eUIWindowType::UITutorial5, eUIWindowType::UITutorial6,
                                   eUIWindowType::UITutorial7};
    for (size_t i = 0; i + 1 < std::size(pages); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Tap(Path(pages[i], "Button_Next")));
        h.Step(kSettle);
        EXPECT_TRUE(h.IsShown(pages[i + 1]));
        EXPECT_FALSE(h.IsShown(pages[i]));
        EXPECT_FALSE(h.Window(pages[i + 1])->IsPopup) << "in the game scene a page is no popup";
    }
    ASSERT_TRUE(Tap(Path(eUIWindowType::UITutorial7, "Button_Back")));
    h.Step(kSettle);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UITutorial6));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UITutorial6, "Button_Close")));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    ExpectNoProblems(h);
}

// An intro of one page closes on its first tap, and with the attendance collected today it leads to the
// lobby.
TEST_F(WindowRulesTest, OnePageIntroClosesOnTheFirstTap) {
    StartGame([](game::UserInfo& info) { info.IsIntro = false; });
    auto* intro = dynamic_cast<game::UIIntro*>(h.Window(eUIWindowType::UIIntro));
    ASSERT_NE(intro, nullptr);
    intro->buttonList.resize(1);
    intro->Close();
    intro->Show();
    ASSERT_TRUE(Tap(intro->buttonList[0]->entity()));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIIntro));
    EXPECT_TRUE(h.Profile().IsIntro);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
}

// The skill list of a fresh profile at stage 1: the unlocked skills first, then every locked one with its
// lock, soonest first. With ITEM_UNLOCK_SKILL every skill before stage 12 is listed, latest first, none
// locked.
TEST_F(WindowRulesTest, SkillListOrderAndLocksFollowStageAndItem) {
    struct Case {
        bool unlockAll;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.unlockAll);
        ScenarioHarness run;
        run.StartGame([&](game::UserInfo& info) {
            info.StageID = 1;
            if (c.unlockAll) info.ItemList = {4};
        });
        auto* lobby = dynamic_cast<game::UILobby*>(run.Window(eUIWindowType::UILobby));
        ASSERT_NE(lobby, nullptr);
        std::vector<int> stages;
        std::vector<bool> locks;
        for (const auto& s : lobby->skillInventory->skills) {
            stages.push_back(s->Info->UnlockStage);
            locks.push_back(s->spriteLock->entity()->IsActiveSelf());
        }
        if (c.unlockAll) {
            EXPECT_TRUE(std::is_sorted(stages.rbegin(), stages.rend()));
            EXPECT_TRUE(std::none_of(locks.begin(), locks.end(), [](bool l) { return l; }));
            EXPECT_TRUE(std::all_of(stages.begin(), stages.end(), [](int s) { return s < 12; }));
            EXPECT_EQ(stages.size(), 11u);
        } else {
            ASSERT_EQ(stages.size(), 12u);
            EXPECT_EQ(stages.front(), 1);
            EXPECT_FALSE(locks.front());
            EXPECT_TRUE(std::is_sorted(stages.begin() + 1, stages.end()));
            EXPECT_TRUE(std::all_of(locks.begin() + 1, locks.end(), [](bool l) { return l; }));
        }
    }
}

// A slot shows the owned items' effect: with the spoon item the spoon gets two more uses, the Ex marker
// and an orange count; a plain skill shows the bare number. Without ITEM_UNLOCK_SLOT only two slots are
// filled and the add-slot button shows.
TEST_F(WindowRulesTest, SlotsShowExAndUpMarkersAndOnlyTwoWithoutTheSlotItem) {
    StartGame([](game::UserInfo& info) {
        info.StageID = 5;
        info.SlotList = {3, 1, 4};
        info.ItemList = {9};  // ITEM_SPOON_EX
    });
    auto* spoon = Slot(1)->GetComponent<game::UISkillSlot>();
    auto* banana = Slot(2)->GetComponent<game::UISkillSlot>();
    auto* third = Slot(3)->GetComponent<game::UISkillSlot>();
    ASSERT_TRUE(spoon->skill && banana->skill);
    EXPECT_EQ(spoon->skill->LimitCount, game::SKILLDATA::GetData(3)->LimitCount + 2);
    EXPECT_EQ(spoon->labelLimitCount->text, "[FF8A00]" + std::to_string(spoon->skill->LimitCount) + "[-]");
    EXPECT_TRUE(spoon->spriteEx->entity()->IsActiveSelf());
    EXPECT_FALSE(spoon->spriteUp->entity()->IsActiveSelf());
    EXPECT_EQ(banana->labelLimitCount->text, std::to_string(game::SKILLDATA::GetData(1)->LimitCount));
    EXPECT_FALSE(banana->spriteEx->entity()->IsActiveSelf());
    EXPECT_FALSE(third->skill.has_value());
    EXPECT_TRUE(engine::UITestDriver::IsShown(Path(eUIWindowType::UILobby, "Button_AddSlot")));
}

// Choosing the current character again changes nothing and plays nothing; a character not owned cannot
// be chosen at all; an owned one is chosen and swaps the portrait.
TEST_F(WindowRulesTest, CharacterToggleChoosesOnlyOwnedOthers) {
    StartGame([](game::UserInfo& info) { info.CharList = {1, 2}; });
    auto* chars = Lobby()->charInventory.Get();
    ASSERT_EQ(chars->chars.size(), 5u);
    ASSERT_TRUE(Tap(chars->chars[0]->entity()));
    EXPECT_EQ(h.Profile().CharID, 1);
    EXPECT_EQ(h.SoundCount("Select"), 0);
    Tap(chars->chars[2]->entity());
    EXPECT_EQ(h.Profile().CharID, 1) << "not owned";
    EXPECT_TRUE(chars->chars[2]->spriteIcon->isGray);
    ASSERT_TRUE(Tap(chars->chars[1]->entity()));
    EXPECT_EQ(h.Profile().CharID, 2);
    EXPECT_EQ(h.SoundCount("Select"), 1);
    EXPECT_EQ(Lobby()->spritePortrait->spriteName, chars->chars[1]->Info->Portait);
    ExpectNoProblems(h);
}

// Confirming a purchase while signed out of the game services takes nothing: the gems and items are as
// before, that state is saved, and the notice says the purchase failed.
TEST_F(WindowRulesTest, PurchaseWhileSignedOutIsUndoneAndSaved) {
    StartGame([](game::UserInfo& info) { info.Cash = 500; });
    game::GameServicesManager::INSTANCE()->SignOut();
    h.Step(2);
    ASSERT_TRUE(Tap(Path(eUIWindowType::UILobby, "Button_Shop")));
    h.Step(kSettle);
    engine::Entity* list = engine::UITestDriver::Find(Path(eUIWindowType::UIShop, "ItemList"));
    game::UIShopItem* entry = nullptr;
    for (auto* item : list->GetComponentsInChildren<game::UIShopItem>(false))
        if (item->itemIndex == 7) entry = item;
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(Tap(entry->buttonBuy->entity()));
    h.Step(kSettle);
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShopBuy, "Button_Confirm")));
    EXPECT_EQ(h.Profile().Cash, 500);
    EXPECT_TRUE(h.Profile().ItemList.empty());
    EXPECT_EQ(Stored().Cash, 500);
    EXPECT_TRUE(Stored().ItemList.empty());
    EXPECT_EQ(engine::UITestDriver::LabelText(Path(eUIWindowType::UIInform, "Label_Msg")),
              engine::Label::StripMarkup(game::STRING::GET("MSG_SYSTEM_SHOP_BUY_ITEM_ERR", "{0}")));
}

// A done purchase or exchange plays the OK sound; a refusal plays the error sound.
TEST_F(WindowRulesTest, NoticesOfSomethingDonePlayTheOkSoundOthersTheErrorSound) {
    StartGame({});
    auto* manager = game::UIWindowManager::Get();
    for (game::eUIWindowMsg msg :
         {game::eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_OK, game::eUIWindowMsg::MSG_SYSTEM_SAME_SKILL,
          game::eUIWindowMsg::MSG_SYSTEM_SHOP_EXCHANGE_OK}) {
        manager->ShowWindow(eUIWindowType::UIInform, msg);
        manager->CloseWindow(eUIWindowType::UIInform);
    }
    EXPECT_EQ(h.SoundCount("InformOK"), 2);
    EXPECT_EQ(h.SoundCount("InformError"), 1);
    EXPECT_EQ(h.SoundCount("Exchange"), 0);
}

// A tooltip control shows its text while held: the box fits the text plus the margin and stays inside
// the reference screen at its right edge; an empty text shows nothing but still reports the press.
TEST_F(WindowRulesTest, TooltipFollowsThePressAndStaysOnScreen) {
    StartGame({});
    game::UISLTooltip* tooltip = game::UISLTooltip::Instance();
    ASSERT_NE(tooltip, nullptr);
    engine::Entity* control = engine::UITestDriver::Find(Path(eUIWindowType::UILobby, "Sprite_Portrait"));
    ASSERT_NE(control, nullptr);
    control->transform()->SetLocalPosition({630, 200, 0});  // at the right edge
    auto* content = game::UITooltipContent::Get(control);
    content->text = "A long tooltip text that needs room";
    int reported = 0;
    content->onTooltip = [&](engine::Entity*) { ++reported; };
    ASSERT_TRUE(engine::UITestDriver::Press(Path(eUIWindowType::UILobby, "Sprite_Portrait"), true));
    EXPECT_TRUE(tooltip->IsShow());
    EXPECT_EQ(tooltip->background->width, tooltip->label->width + tooltip->margin);
    EXPECT_EQ(tooltip->background->height, tooltip->label->height + tooltip->margin);
    const float limit =
        (game::UITooltipContent::fScreenW - game::UITooltipContent::fMargin - tooltip->label->width) * 0.5f /
        game::UITooltipContent::fUIScale;
    EXPECT_NEAR(tooltip->transform()->position().x, limit, 1e-4);
    ASSERT_TRUE(engine::UITestDriver::Press(Path(eUIWindowType::UILobby, "Sprite_Portrait"), false));
    EXPECT_FALSE(tooltip->IsShow());
    content->text.clear();
    h.Step();
    EXPECT_TRUE(engine::UITestDriver::Press(Path(eUIWindowType::UILobby, "Sprite_Portrait"), true));
    EXPECT_FALSE(tooltip->IsShow());
    EXPECT_EQ(reported, 3);
}

}  // namespace
}  // namespace scenario
