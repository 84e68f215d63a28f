// What the shop tells the player, by clicks on its real windows: the sound of each outcome, one
// purchase or exchange per request however fast the clicks come, and the cloud save a purchase makes
// by itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/Widget.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/STRING.h"
#include "game/profile/User.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/UIShopItem.h"
#include "platform/gameservices/LocalGameServices.h"
#include "tests/scenarios/WindowsFixture.h"

namespace scenario {
namespace {

constexpr int32_t kMentalUp = 5;    // ITEM_MENTAL_UP
constexpr int32_t kPhysicalUp = 6;  // ITEM_PHYSICAL_UP

class ShopOutcomeTest : public WindowsFixture {
protected:
    // The failing switch set below must not reach later tests in this process.
    ~ShopOutcomeTest() override { game::GameServicesManager::SetPlatform(nullptr); }

    void OpenShop(int32_t cash, int64_t money) {
        StartGame([&](game::UserInfo& info) {
            info.Cash = cash;
            info.GameMoney = money;
        });
        ASSERT_TRUE(Tap(Path(eUIWindowType::UILobby, "Button_Shop")));
        ASSERT_TRUE(h.IsShown(eUIWindowType::UIShop));
        h.Step(2);
    }
    engine::Entity* Entry(const char* list, int index) {
        engine::Entity* l = engine::UITestDriver::Find(Path(eUIWindowType::UIShop, list));
        if (!l) return nullptr;
        for (auto* item : l->GetComponentsInChildren<game::UIShopItem>(false))
            if (item->itemIndex == index) return item->buttonBuy->entity();
        return nullptr;
    }
    // Two taps on the same spot, `gap` frames apart, before the first one's answer has settled.
    void DoubleTap(engine::Entity* g, int gap) {
        ASSERT_NE(g, nullptr);
        ScreenInput::Tap(g);
        h.Step(gap);
        ScreenInput::Tap(g);
        h.Step(kSettle);
    }
    std::string Notice() const {
        return engine::UITestDriver::LabelText(Path(eUIWindowType::UIInform, "Label_Msg"));
    }
    static std::string Text(game::eUIWindowMsg msg) {
        return engine::Label::StripMarkup(game::STRING::GET(game::EnumName(msg), "{0}"));
    }
    static platform::LocalGameServices& Services() {
        return dynamic_cast<platform::LocalGameServices&>(game::GameServicesManager::Platform());
    }
};

// A double click on an exchange, in one frame or in two, exchanges once and plays the OK sound once;
// once the notice is closed the next click exchanges again, and a refusal plays the error sound.
TEST_F(ShopOutcomeTest, ADoubleClickExchangesOnce) {
    OpenShop(0, 2'000'000);
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShop, "Tab_Exchange")));
    for (int gap : {0, 1}) {
        SCOPED_TRACE(gap);
        const game::UserInfo before = h.Profile();
        const int ok = h.SoundCount("InformOK");
        ASSERT_NO_FATAL_FAILURE(DoubleTap(Entry("ExchangeList", 1), gap));
        EXPECT_EQ(h.Profile().Cash, before.Cash + 10);
        EXPECT_EQ(h.Profile().GameMoney, before.GameMoney - 1'000'000);
        EXPECT_EQ(h.SoundCount("InformOK"), ok + 1);
        EXPECT_EQ(Notice(), Text(game::eUIWindowMsg::MSG_SYSTEM_SHOP_EXCHANGE_OK));
        ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));
    }
    EXPECT_EQ(h.SoundCount("InformError"), 0);
    ASSERT_TRUE(Tap(Entry("ExchangeList", 1)));
    EXPECT_EQ(h.Profile().Cash, 20) << "no money left";
    EXPECT_EQ(Notice(), Text(game::eUIWindowMsg::MSG_SYSTEM_SHOP_NO_GAMEMONEY));
    EXPECT_EQ(h.SoundCount("InformError"), 1);
    EXPECT_EQ(h.SoundCount("Exchange"), 0);
    ExpectNoProblems(h);
}

// Double clicks on an item and on Confirm open one confirmation and buy once: the gems go once, the
// notice says the purchase is done (never "already owned") with the OK sound only.
TEST_F(ShopOutcomeTest, DoubleClicksOnBuyAndConfirmBuyOnce) {
    const game::ItemData* mental = game::ITEMDATA::GetData(kMentalUp);
    const game::ItemData* physical = game::ITEMDATA::GetData(kPhysicalUp);
    ASSERT_TRUE(mental && physical);
    OpenShop(mental->Price + physical->Price, 0);
    std::vector<int32_t> owned;
    for (const auto& [gap, item] : {std::pair{0, mental}, std::pair{1, physical}}) {
        SCOPED_TRACE(gap);
        const int32_t cash = h.Profile().Cash;
        ASSERT_NO_FATAL_FAILURE(DoubleTap(Entry("ItemList", item->Index), gap));
        ASSERT_TRUE(h.IsShown(eUIWindowType::UIShopBuy));
        ASSERT_NO_FATAL_FAILURE(
            DoubleTap(engine::UITestDriver::Find(Path(eUIWindowType::UIShopBuy, "Button_Confirm")), gap));
        EXPECT_FALSE(h.IsShown(eUIWindowType::UIShopBuy));
        owned.push_back(item->Index);
        EXPECT_EQ(h.Profile().Cash, cash - item->Price);
        EXPECT_EQ(h.Profile().ItemList, owned);
        EXPECT_EQ(Stored().ItemList, owned);
        EXPECT_EQ(Notice(), Text(game::eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_OK));
        ASSERT_TRUE(Tap(Path(eUIWindowType::UIInform, "Button_Close")));
    }
    EXPECT_EQ(h.SoundCount("InformOK"), 2);
    EXPECT_EQ(h.SoundCount("InformError"), 0);
    ExpectNoProblems(h);
}

// A purchase saves to the cloud by itself; when that save fails the player is told, and the purchase
// stays.
TEST_F(ShopOutcomeTest, AFailedAutomaticCloudSaveIsTold) {
    const game::ItemData* item = game::ITEMDATA::GetData(kMentalUp);
    ASSERT_NE(item, nullptr);
    OpenShop(item->Price, 0);
    Services().options().failCommit = platform::SavedGameStatus::InternalError;
    ASSERT_TRUE(Tap(Entry("ItemList", kMentalUp)));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShopBuy, "Button_Confirm")));
    ASSERT_TRUE(
        h.StepUntil([&] { return Notice() == Text(game::eUIWindowMsg::MSG_SYSTEM_CLOUD_AUTO_SAVE_ERR); }, 3))
        << Notice();
    EXPECT_EQ(h.Profile().ItemList, std::vector<int32_t>{kMentalUp});
    EXPECT_EQ(h.Profile().Cash, 0);
    ExpectNoProblems(h);
}

// The chosen tab wears its mark (the other tab's mark once stayed hidden for good, so both looked
// unchosen), and a card shows the owned mark while its item is the player's.
TEST_F(ShopOutcomeTest, TheChosenTabIsMarkedAndAnOwnedItemsCardSaysSo) {
    OpenShop(1000, 0);
    const auto marked = [&](const char* tab) {
        const std::string mark = Path(eUIWindowType::UIShop, tab) + "/Sprite_On";
        const engine::Entity* e = engine::UITestDriver::Find(mark);
        return engine::UITestDriver::IsShown(mark) && e &&
               e->GetComponent<engine::Widget>()->finalAlpha() > 0.5f;
    };
    EXPECT_TRUE(marked("Tab_Item"));
    EXPECT_FALSE(marked("Tab_Exchange"));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShop, "Tab_Exchange")));
    EXPECT_FALSE(marked("Tab_Item"));
    EXPECT_TRUE(marked("Tab_Exchange"));
    ASSERT_TRUE(Tap(Path(eUIWindowType::UIShop, "Tab_Item")));
    EXPECT_TRUE(marked("Tab_Item"));

    game::UIShopItem* card = nullptr;
    for (auto* item : engine::UITestDriver::Find(Path(eUIWindowType::UIShop, "ItemList"))
                          ->GetComponentsInChildren<game::UIShopItem>(false))
        if (item->itemIndex == kMentalUp) card = item;
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->spriteOwned.Get(), nullptr);
    EXPECT_FALSE(card->spriteOwned->entity()->IsActiveSelf());
    game::User::INSTANCE()->AddItem(kMentalUp);
    h.Step(1);
    EXPECT_TRUE(card->spriteOwned->entity()->IsActiveSelf());
}

}  // namespace
}  // namespace scenario
