// The windows around play, driven the way a player drives them: taps and drags at the widgets' screen
// positions through the input queue, so the UI camera's ray-casts decide what is hit.
#include "tests/scenarios/WindowsFixture.h"

namespace scenario {
namespace {

using WindowsScenarioTest = WindowsFixture;

// A first start: Start on the title, the intro's pages tapped through, today's attendance collected
// and closed, and the lobby is up with the stage not yet running.
TEST_F(WindowsScenarioTest, FirstStartReachesTheLobbyThroughIntroAndAttendance) {
    ClockAt clock(kMorning);
    ASSERT_TRUE(h.IsShown(eUIWindowType::UITitle));
    ASSERT_TRUE(StartFromTitle());
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIIntro));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(Tap(Path(eUIWindowType::UIIntro, "Page" + std::to_string(page))));
    }
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIIntro));
    EXPECT_TRUE(h.Profile().IsIntro);
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIAttendance));
    const int64_t money = h.Profile().GameMoney;
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIAttendance, "Button_Reward")));
    EXPECT_EQ(h.Profile().AttendanceCount, 1);
    EXPECT_GT(h.Profile().GameMoney, money);
    EXPECT_EQ(h.SoundCount("Attendance"), 1);
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIAttendance, "Button_Close")));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_FALSE(h.Manager()->IsTimer);
    // Collected and saved: the stored profile says so too.
    EXPECT_EQ(Stored().AttendanceCount, 1);
    ExpectNoProblems(h);
}

// Reads the loading bar at the end of every frame's updates, after the title's routine set it and
// before a scene switch can take it away.
class FillWatch : public engine::Component {
public:
    engine::Ref<engine::Sprite> bar;
    std::vector<float> seen;
    void AfterUpdate() override {
        if (bar) seen.push_back(bar->fillAmount);
    }
};

// The bar fills while the game scene loads, never falls back, and shows exactly full in the last frame
// of the title scene, not before the load allowed it. A second Start starts nothing and plays nothing.
TEST_F(WindowsScenarioTest, LoadingBarRisesToFullBeforeTheGameSceneShows) {
    auto* title = dynamic_cast<game::UITitle*>(h.Window(eUIWindowType::UITitle));
    ASSERT_NE(title, nullptr);
    engine::Entity* watcher = engine::Entity::Create("FillWatch");
    engine::SceneManager::KeepAcrossScenes(watcher);
    auto* watch = watcher->AddComponent<FillWatch>();
    watch->bar = title->spriteLoadingBar;
    ASSERT_TRUE(watch->bar);
    ASSERT_TRUE(Tap("ScreenRoot/Camera/UITitle/Panel/Button_Start"));
    const int clicks = h.SoundCount("Click");
    ASSERT_TRUE(Tap("ScreenRoot/Camera/UITitle/Panel/Button_Start"));
    EXPECT_EQ(h.SoundCount("Click"), clicks);
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::ActiveScene().name == "Game"; }, 5));
    ASSERT_GE(watch->seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(watch->seen.begin(), watch->seen.end()));
    EXPECT_EQ(watch->seen.back(), 1.0f);
    EXPECT_EQ(std::count(watch->seen.begin(), watch->seen.end(), 1.0f), 1)
        << "the scene goes in the frame it is full";
    EXPECT_LT(watch->seen.front(), 1.0f);
}

// A skill dragged from the list onto slot 2 is equipped: the slot shows it, the profile's slot holds it,
// the HUD's button for that slot shows, and Play saves it.
TEST_F(WindowsScenarioTest, DraggingASkillIntoASlotEquipsSavesAndReachesTheHud) {
    StartGame([](game::UserInfo& info) {
        info.StageID = 3;
        info.SlotList = {1, 0, 0};
    });
    ASSERT_NE(Lobby(), nullptr);
    game::Skill* spoon = SkillEntry(3);
    ASSERT_NE(spoon, nullptr);
    Drag(spoon->entity(), Slot(2));
    EXPECT_EQ(h.Profile().SlotList[1], 3);
    auto* slot = Slot(2)->GetComponent<game::UISkillSlot>();
    ASSERT_TRUE(slot->skill.has_value());
    EXPECT_EQ(slot->skill->Index, 3);
    EXPECT_EQ(h.SoundCount("SkillSocket"), 1);
    EXPECT_TRUE(SkillEntry(3)->spriteEquip->entity()->IsActiveSelf()) << "the list marks what is equipped";
    EXPECT_TRUE(SkillEntry(1)->spriteEquip->entity()->IsActiveSelf());
    EXPECT_FALSE(SkillEntry(2)->spriteEquip->entity()->IsActiveSelf());
    auto* hud = dynamic_cast<game::UITopBar*>(h.Window(eUIWindowType::UITopBar));
    ASSERT_NE(hud, nullptr);
    ASSERT_GE(hud->skillButtonList.size(), 2u);
    EXPECT_TRUE(hud->skillButtonList[1]->IsActiveSelf());
    ASSERT_TRUE(Tap(Path(eUIWindowType::UILobby, "Button_Play")));
    EXPECT_EQ(Stored().SlotList[1], 3);
    ExpectNoProblems(h);
}

// Refusals leave the slots and the profile as they were: a skill still locked at this stage cannot be
// picked up, a second skill of an equipped type is turned away with the notice, and a skill let go
// beside the slots plays the cancel sound.
TEST_F(WindowsScenarioTest, LockedSameTypeAndMissedDropsEquipNothing) {
    StartGame([](game::UserInfo& info) {
        info.StageID = 2;
        info.SlotList = {1, 0, 0};
    });
    ASSERT_NE(Lobby(), nullptr);
    game::Skill* locked = SkillEntry(5);  // unlocked at stage 5
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->spriteLock->entity()->IsActiveSelf());
    Drag(locked->entity(), Slot(2));
    EXPECT_EQ(h.Profile().SlotList[1], 0);
    EXPECT_EQ(h.SoundCount("SkillSocket"), 0);

    Drag(SkillEntry(1)->entity(), Slot(2));  // the banana is in slot 1 already
    EXPECT_EQ(h.Profile().SlotList[1], 0);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIInform));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));

    Drag(SkillEntry(2)->entity(), engine::UITestDriver::Find(Path(eUIWindowType::UILobby, "Label_Title")));
    EXPECT_EQ(h.Profile().SlotList[1], 0);
    EXPECT_EQ(h.SoundCount("SkillSocketCancel"), 1);
    // Slot 3 takes nothing until the slot item is owned.
    Drag(SkillEntry(2)->entity(), Slot(3));
    EXPECT_EQ(h.Profile().SlotList[2], 0);
    ExpectNoProblems(h);
}

// With enough gems an item is bought: the price is taken, the item owned, the profile saved at once.
// With too few the notice says so and nothing changes. Salary buys gems at the shop table's rate.
TEST_F(WindowsScenarioTest, ShopBuysWithGemsRefusesWithoutAndExchangesSalary) {
    const game::ItemData* slotItem = nullptr;
    StartGame([](game::UserInfo& info) {
        info.Cash = 150;
        info.GameMoney = 1'000'000;
    });
    slotItem = game::ITEMDATA::GetData(3);  // ITEM_UNLOCK_SLOT, 150 gems
    ASSERT_NE(slotItem, nullptr);
    ASSERT_EQ(slotItem->Price, 150);
    ASSERT_TRUE(Tap(Path(eUIWindowType::UILobby, "Button_Shop")));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIShop));
    h.Step(2);
    auto entryButton = [&](const char* list, int index) -> engine::Entity* {
        engine::Entity* l = engine::UITestDriver::Find(Path(eUIWindowType::UIShop, list));
        for (auto* item : l->GetComponentsInChildren<game::UIShopItem>(false))
            if (item->itemIndex == index) return item->buttonBuy->entity();
        return nullptr;
    };
    // Too few gems for the no-ads item (300).
    ASSERT_TRUE(Tap(entryButton("ItemList", 1)));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIInform));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIShopBuy));
    EXPECT_EQ(h.Profile().Cash, 150);
    EXPECT_TRUE(h.Profile().ItemList.empty());
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));

    // Exactly enough for the slot item.
    ASSERT_TRUE(Tap(entryButton("ItemList", 3)));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIShopBuy));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShopBuy, "Button_Confirm")));
    EXPECT_EQ(h.Profile().Cash, 0);
    EXPECT_EQ(h.Profile().ItemList, std::vector<int32_t>{3});
    EXPECT_EQ(Stored().ItemList, std::vector<int32_t>{3});
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));

    // 1,000,000 salary for 10 gems.
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShop, "Tab_Exchange")));
    ASSERT_TRUE(Tap(entryButton("ExchangeList", 1)));
    EXPECT_EQ(h.Profile().GameMoney, 0);
    EXPECT_EQ(h.Profile().Cash, 10);
    EXPECT_EQ(h.SoundCount("InformOK"), 2) << "the purchase and the exchange";
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));
    ASSERT_TRUE(Tap(entryButton("ExchangeList", 1)));
    EXPECT_EQ(h.Profile().Cash, 10) << "no salary left, no gems";
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));

    // Back in the lobby the third slot now takes a skill.
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShop, "Button_Close")));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_FALSE(engine::UITestDriver::IsShown(Path(eUIWindowType::UILobby, "Button_AddSlot")));
    EXPECT_TRUE(Slot(3)->GetComponent<game::UISkillSlot>()->IsDropTarget());
    ExpectNoProblems(h);
}

// Attendance pays once per calendar day, local time: a second press the same day pays nothing, the
// next day (from midnight on) pays again.
TEST_F(WindowsScenarioTest, AttendancePaysOncePerCalendarDay) {
    ClockAt clock(kMorning);
    StartGame([](game::UserInfo& info) { info.AttendanceDate = 0; });
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIAttendance));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIAttendance, "Button_Reward")));
    const int64_t paid = h.Profile().GameMoney;
    EXPECT_EQ(h.Profile().AttendanceCount, 1);
    auto* window = dynamic_cast<game::UIAttendance*>(h.Window(eUIWindowType::UIAttendance));
    window->OnGetRewardButtonClicked();  // even past the disabled button
    EXPECT_EQ(h.Profile().AttendanceCount, 1);
    EXPECT_EQ(h.Profile().GameMoney, paid);

    clock.Set(kMorning + 14 * 3600 * 10'000'000LL - 1);  // 23:59:59.9999999 the same day
    EXPECT_FALSE(game::UIAttendance::IsDue());
    clock.Set(kMorning + 14 * 3600 * 10'000'000LL);  // midnight
    EXPECT_TRUE(game::UIAttendance::IsDue());
    const int64_t collected = h.Profile().AttendanceDate;
    StartGame([&](game::UserInfo& info) { info.AttendanceDate = collected; });
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIAttendance)) << "the game scene opens it when due";
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIAttendance, "Button_Reward")));
    EXPECT_EQ(h.Profile().AttendanceCount, 2);
    EXPECT_GT(h.Profile().GameMoney, paid);
    ExpectNoProblems(h);
}

// The fifteenth day of a term brings the extra reward with it in the first four terms only; the count
// then starts the next term with no stamps.
TEST_F(WindowsScenarioTest, FifteenthDayGrantsTheExtraRewardInTheFirstFourTermsOnly) {
    struct Case {
        int count;
        bool extra;
    };
    for (const Case c : {Case{14, true}, Case{29, true}, Case{59, true}, Case{74, false}}) {
        SCOPED_TRACE(c.count);
        ClockAt clock(kMorning);
        ScenarioHarness run;
        run.StartGame([&](game::UserInfo& info) {
            info.AttendanceDate = 0;
            info.AttendanceCount = c.count;
        });
        auto* window = dynamic_cast<game::UIAttendance*>(run.Window(eUIWindowType::UIAttendance));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->dayCount, 14);
        const game::UserInfo before = run.Profile();
        const int term = c.count / 15;
        ASSERT_TRUE(ScreenInput::Tap(window->buttonReward->entity()));
        run.Step(4);
        const game::UserInfo& after = run.Profile();
        EXPECT_EQ(after.AttendanceCount, c.count + 1);
        const game::AttendanceReward& daily = window->RewardList[14];
        EXPECT_EQ(after.GameMoney - before.GameMoney, daily.Value);
        const bool extraPaid = after.CharList != before.CharList || after.Cash != before.Cash ||
                               after.ItemList != before.ItemList;
        EXPECT_EQ(extraPaid, c.extra);
        if (c.extra) {
            EXPECT_TRUE(window->ExtraRewardList[static_cast<size_t>(term)]
                            .Reward->transform()
                            ->Find("Stamp_Scale")
                            ->entity()
                            ->IsActiveSelf());
        }
    }
}

}  // namespace
}  // namespace scenario
