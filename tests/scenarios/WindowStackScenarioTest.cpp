// Windows played in any order by taps and keys: the top window is drawn and hit above everything shown
// before it, the HUD stays beneath, the stage stands still under menus, the back key acts on the top
// window only, and a stage is judged once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "game/data/StageDataAccess.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIClear.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIPause.h"
#include "game/ui/UISet.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/UIWindowMessage.h"
#include "tests/scenarios/WindowsFixture.h"

namespace scenario {
namespace {

constexpr int32_t kNoAdItem = 1;

bool IsInside(const engine::Entity* g, const engine::Entity* ancestor) {
    for (; g; g = g->transform()->parent() ? g->transform()->parent()->entity() : nullptr)
        if (g == ancestor) return true;
    return false;
}

class WindowStackTest : public WindowsFixture {
protected:
    game::UIWindowManager* Manager() const { return game::UIWindowManager::Get(); }
    game::UITopBar* Hud() const { return dynamic_cast<game::UITopBar*>(h.Window(eUIWindowType::UITopBar)); }
    engine::Entity* WindowEntity(eUIWindowType type) const {
        game::UIWindow* w = h.Window(type);
        return w ? w->entity() : nullptr;
    }
    void BackKey() {
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        h.Step();
        engine::Input::InjectKeyUp(engine::KeyCode::Escape);
        h.Step(kSettle);
    }
    // The lobby of `stage`, no ads, today's attendance taken.
    void OpenLobby(int32_t stage = 1) {
        StartGame([stage](game::UserInfo& info) {
            info.StageID = stage;
            info.ItemList = {kNoAdItem};
        });
        ASSERT_TRUE(h.IsShown(eUIWindowType::UILobby));
    }
    // Plays into the running clock through the lobby's play button.
    void Play() {
        ASSERT_TRUE(Tap(Lobby()->buttonPlay->entity()));
        ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 6));
    }
    // Ends the running stage with `salary` earned.
    void EndStage(int64_t salary, eUIWindowType result) {
        h.Player()->salary = salary;
        h.Manager()->TimeLimit = 0.3f;
        ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(result); }, 5));
        h.Step(kSettle);
    }
    int64_t Qualify(int32_t stage) const { return game::STAGEDATA::GetData(stage)->Qualify; }
    // Every point of every button of `window`, on a grid a few pixels apart: what a touch there reaches.
    std::vector<engine::Entity*> HitsOnButtons(engine::Entity* window) const {
        std::vector<engine::Entity*> hits;
        for (engine::Button* button : window->GetComponentsInChildren<engine::Button>(false)) {
            auto* widget = button->GetComponent<engine::Widget>();
            if (!widget || !widget->isVisible()) continue;
            const engine::Rect r = widget->uiRect();
            const engine::ScreenRoot* root = widget->root();
            for (float x = r.x + 1; x < r.x + r.width - 1; x += 6)
                for (float y = r.y + 1; y < r.y + r.height - 1; y += 6)
                    hits.push_back(engine::PointerRouter::Raycast(root->UIToScreen({x, y})));
        }
        return hits;
    }
};

// Settings opened from the lobby: every point of its buttons reaches Settings, none a lobby icon or the
// HUD below; its close button closes it at the first tap.
TEST_F(WindowStackTest, EveryPointOfTheTopWindowsButtonsReachesThatWindowOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby());
    ASSERT_TRUE(Tap(Lobby()->buttonSet->entity()));
    engine::Entity* set = WindowEntity(eUIWindowType::UISet);
    ASSERT_TRUE(set && set->IsActiveSelf());
    const std::vector<engine::Entity*> hits = HitsOnButtons(set);
    ASSERT_GT(hits.size(), 500u);
    for (engine::Entity* hit : hits) {
        ASSERT_NE(hit, nullptr);
        ASSERT_TRUE(IsInside(hit, set)) << hit->name << " answered a touch on a Settings button";
    }
    // Outside Settings the gray background takes the touch, not the lobby or the HUD.
    for (engine::Entity* beneath :
         {Lobby()->buttonPlay->entity(), Hud()->buttonPause->entity(), Hud()->buttonGem->entity()})
        EXPECT_FALSE(game::ScreenInput::IsHittable(beneath)) << beneath->name;

    auto* settings = dynamic_cast<game::UISet*>(h.Window(eUIWindowType::UISet));
    ASSERT_TRUE(Tap(settings->buttonClose->entity()));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UISet));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_TRUE(game::ScreenInput::IsHittable(Lobby()->buttonPlay->entity()));
}

// Around the lobby the HUD is dimmed: the gray background lies above every HUD widget and below every
// lobby widget, and after Settings closes it goes back under the lobby.
TEST_F(WindowStackTest, TheGrayBackgroundLiesUnderTheTopWindowAndOverTheHud) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby());
    engine::Entity* bg = engine::Entity::Find("GrayBG");
    ASSERT_TRUE(bg && bg->IsActiveInTree());
    auto order = [&] { return engine::ScreenRoot::instance()->WidgetsInDrawOrder(); };
    auto place = [&](const std::vector<engine::Widget*>& list, const engine::Entity* under) {
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (IsInside(list[static_cast<size_t>(i)]->entity(), under)) {
                if (first < 0) first = i;
                last = i;
            }
        return std::pair{first, last};
    };
    auto expectOver = [&](const engine::Entity* upper, const engine::Entity* lower) {
        const auto list = order();
        const auto [upperFirst, upperLast] = place(list, upper);
        const auto [lowerFirst, lowerLast] = place(list, lower);
        ASSERT_GE(upperFirst, 0) << upper->name;
        ASSERT_GE(lowerFirst, 0) << lower->name;
        EXPECT_GT(upperFirst, lowerLast) << upper->name << " must be drawn over " << lower->name;
    };
    expectOver(bg, WindowEntity(eUIWindowType::UITopBar));
    expectOver(WindowEntity(eUIWindowType::UILobby), bg);

    ASSERT_TRUE(Tap(Lobby()->buttonSet->entity()));
    expectOver(bg, WindowEntity(eUIWindowType::UILobby));
    expectOver(WindowEntity(eUIWindowType::UISet), bg);
    BackKey();
    EXPECT_FALSE(h.IsShown(eUIWindowType::UISet));
    expectOver(WindowEntity(eUIWindowType::UILobby), bg);
}

// The HUD's pause and gem buttons cannot be reached from a result window, and the pause button asked
// anyway does nothing: the finished clock never runs again and the stage advances once.
TEST_F(WindowStackTest, AResultWindowCannotBePausedIntoAnotherJudgement) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby(3));
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(EndStage(Qualify(3), eUIWindowType::UIClear));
    EXPECT_EQ(h.Profile().StageID, 4);
    EXPECT_FALSE(game::ScreenInput::IsHittable(Hud()->buttonPause->entity()));
    EXPECT_FALSE(game::ScreenInput::IsHittable(Hud()->buttonGem->entity()));

    Hud()->OnPauseButtonClicked();
    h.Step(kSettle);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIPause));
    // Even a count-down shown by force leaves the judged clock stopped.
    Manager()->ShowWindow(eUIWindowType::UICount);
    h.StepSeconds(5);
    EXPECT_FALSE(h.Manager()->IsTimer);
    EXPECT_EQ(h.Profile().StageID, 4);
}

// Result -> Shop -> back key goes back to the result window, not to a lobby over the finished stage;
// its lobby action then builds stage 4 once.
TEST_F(WindowStackTest, TheBackKeyInAShopOverAResultReturnsToTheResult) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby(3));
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(EndStage(Qualify(3), eUIWindowType::UIClear));
    auto* clear = dynamic_cast<game::UIClear*>(h.Window(eUIWindowType::UIClear));
    ASSERT_TRUE(Tap(clear->buttonShop->entity()));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIShop));
    BackKey();
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIShop));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UIClear));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_FALSE(h.Manager()->IsTimer);

    BackKey();  // the clear window's lobby action
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UILobby); }, 3));
    EXPECT_EQ(h.Profile().StageID, 4);
    EXPECT_EQ(h.Manager()->stage->Info.Index, 4);
}

// Game over -> Shop -> back key (or Close) shows the Fired window alone, and nothing of the lobby.
TEST_F(WindowStackTest, TheShopOverTheGameOverWindowClosesBackToItAlone) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby(2));
    ASSERT_NO_FATAL_FAILURE(Play());
    h.Profile().Review = game::eReview::F;
    h.Player()->Die();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIGameOver); }, 6));
    h.Step(kSettle);
    auto* over = dynamic_cast<game::UIGameOver*>(h.Window(eUIWindowType::UIGameOver));
    ASSERT_TRUE(Tap(over->buttonShop->entity()));
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        ASSERT_TRUE(h.IsShown(eUIWindowType::UIShop));
        auto* shop = dynamic_cast<game::UIShop*>(h.Window(eUIWindowType::UIShop));
        if (byKey)
            BackKey();
        else
            ASSERT_TRUE(Tap(shop->buttonClose->entity()));
        EXPECT_TRUE(h.IsShown(eUIWindowType::UIGameOver));
        EXPECT_FALSE(h.IsShown(eUIWindowType::UILobby));
        EXPECT_FALSE(h.IsShown(eUIWindowType::UIShop));
        EXPECT_EQ(Manager()->TopOfStack(), over);
        EXPECT_FALSE(h.Manager()->IsTimer);
        if (byKey) {
            ASSERT_TRUE(Tap(over->buttonShop->entity()));
        }
    }
}

// The gem button during play opens the shop over a stage that stands still; closing the shop counts
// play back in, and no lobby appears over the stage.
TEST_F(WindowStackTest, TheShopOpenedDuringPlayHoldsTheStageAndCountsItBackIn) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby(2));  // the first stage has no boss
    ASSERT_NE(h.Boss(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Play());
    h.StepSeconds(2);
    ASSERT_TRUE(Tap(Hud()->buttonGem->entity()));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIShop));
    const float left = h.Manager()->TimeLimit;
    const engine::Vec3 boss = h.Boss()->transform()->position();
    h.StepSeconds(3);
    EXPECT_FALSE(h.Manager()->IsTimer);
    EXPECT_EQ(h.Manager()->TimeLimit, left);
    EXPECT_EQ(h.Boss()->transform()->position(), boss);

    auto* shop = dynamic_cast<game::UIShop*>(h.Window(eUIWindowType::UIShop));
    ASSERT_TRUE(Tap(shop->buttonClose->entity()));
    EXPECT_FALSE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UICount));
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 6));
    h.StepSeconds(1);
    EXPECT_LT(h.Manager()->TimeLimit, left);
}

// Pause -> Lobby -> Play says the paused stage goes on, then counts it in with the time it had left.
TEST_F(WindowStackTest, AStageLeftThroughThePauseWindowResumesVisibly) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby());
    ASSERT_NO_FATAL_FAILURE(Play());
    h.StepSeconds(3);
    ASSERT_TRUE(Tap(Hud()->buttonPause->entity()));
    auto* pause = dynamic_cast<game::UIPause*>(h.Window(eUIWindowType::UIPause));
    ASSERT_TRUE(Tap(pause->buttonLobby->entity()));
    ASSERT_TRUE(h.IsShown(eUIWindowType::UILobby));
    const float left = h.Manager()->TimeLimit;
    h.StepSeconds(2);
    EXPECT_EQ(h.Manager()->TimeLimit, left);

    ASSERT_TRUE(Tap(Lobby()->buttonPlay->entity()));
    auto* box = dynamic_cast<game::UIWindowMessage*>(h.Window(eUIWindowType::UIWindowMessage));
    ASSERT_TRUE(box && box->IsShow());
    EXPECT_EQ(box->labelMsg->text, game::STRING::GET("text_ui_msg_stage_resume", "{0}"));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    ASSERT_TRUE(Tap(box->buttonOK->entity()));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UICount));
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 6));
    EXPECT_NEAR(h.Manager()->TimeLimit, left, 0.05f);
}

// The back key during the count-down after a pause does nothing: no question, and play starts when the
// count ends. In the lobby it asks to quit, and the question goes with the next press.
TEST_F(WindowStackTest, TheBackKeyActsOnTheTopWindowOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenLobby());
    BackKey();
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIWindowMessage));
    BackKey();
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    EXPECT_TRUE(h.IsShown(eUIWindowType::UILobby));
    EXPECT_FALSE(h.Manager()->IsTimer);

    ASSERT_NO_FATAL_FAILURE(Play());
    BackKey();  // pauses
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIPause));
    BackKey();  // resumes through the count-down
    ASSERT_TRUE(h.IsShown(eUIWindowType::UICount));
    BackKey();
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
    EXPECT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 6));
    h.StepSeconds(3);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIWindowMessage));
}

}  // namespace
}  // namespace scenario
