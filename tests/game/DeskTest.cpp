/*
 * Exercises a desk's event highlight, the progress board and the office walls in a test world
 * whose time moves only when a test steps loop. Switching a desk's highlight off opens the revenge
 * window at once; about a second later the window closes and one event step is counted. The tests
 * read these effects from the records in ui. The board tests call SetEventCount directly, so no
 * desk is involved there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/Event.h"
#include "game/stage/OfficeFSM.h"
#include "tests/game/StageTestWorld.h"

namespace game::stagetest {
namespace {

using engine::Entity;

constexpr float kFrame = 1.0f / 60;

class DeskTest : public StageWorld {
protected:
    // Returns null when the prefab is missing. EXPECT is used because ASSERT can only stand in a
    // function returning void, so a caller that needs the desk asserts on the result.
    DeskFSM* PlaceDesk() {
        const engine::Prefab* prefab = engine::Assets::Load("Prefab/NPC/DeskEmployee");
        EXPECT_NE(prefab, nullptr);
        return prefab ? engine::Spawn(*prefab)->GetComponent<DeskFSM>() : nullptr;
    }
    // The prefab must have a child named EventBubble, as the result of Find is used without a
    // check.
    static bool BubbleShown(DeskFSM* desk) {
        return desk->transform()->Find("EventBubble")->entity()->IsActiveSelf();
    }
};

TEST_F(DeskTest, TakingAHighlightedDeskPutsItOutAndAdvancesTheBoardASecondLater) {
    DeskFSM* desk = PlaceDesk();
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(desk->isSit);
    EXPECT_FALSE(BubbleShown(desk));
    desk->SetEventDesk(true);
    EXPECT_TRUE(desk->isEventDesk);
    EXPECT_TRUE(BubbleShown(desk));
    // Highlighting only marks the desk; the window opens when the highlight goes out.
    EXPECT_TRUE(ui.shown.empty());

    desk->SetEventDesk(false);
    EXPECT_FALSE(desk->isEventDesk);
    EXPECT_FALSE(BubbleShown(desk));
    EXPECT_EQ(ui.shown, std::vector<eUIWindowType>{eUIWindowType::UIEventRevenge});
    // The two runs straddle the one-second delay: at 0.9 s nothing has closed, at 1.1 s the window
    // is closed and the step counted.
    loop.RunSeconds(0.9f, kFrame);
    EXPECT_TRUE(ui.closed.empty());
    EXPECT_EQ(ui.eventSteps, 0);
    loop.RunSeconds(0.2f, kFrame);
    EXPECT_EQ(ui.closed, std::vector<eUIWindowType>{eUIWindowType::UIEventRevenge});
    EXPECT_EQ(ui.eventSteps, 1);
}

TEST_F(DeskTest, TwoDesksInQuickSuccessionEachShowCloseAndCount) {
    DeskFSM* first = PlaceDesk();
    DeskFSM* second = PlaceDesk();
    first->SetEventDesk(true);
    second->SetEventDesk(true);
    first->SetEventDesk(false);
    // The first desk is due at 1.0 s and the second, taken at 0.5 s, at 1.5 s. The checks at 1.1 s
    // and 1.6 s therefore expect one step and then two: the second desk neither restarts nor
    // swallows the first one's delay.
    loop.RunSeconds(0.5f, kFrame);
    second->SetEventDesk(false);
    EXPECT_EQ(ui.Count(eUIWindowType::UIEventRevenge), 2) << "shown again while the first notice is up";
    loop.RunSeconds(0.6f, kFrame);
    EXPECT_EQ(ui.eventSteps, 1);
    loop.RunSeconds(0.5f, kFrame);
    EXPECT_EQ(ui.closed.size(), 2u);
    EXPECT_EQ(ui.eventSteps, 2);
}

class EventBoardTest : public StageWorld {
protected:
    // Builds the board by hand with four inactive icons, so every icon seen lit later was lit by
    // the board.
    Event* PlaceBoard() {
        Entity* go = Entity::Create("EventBoard");
        auto* board = go->AddComponent<Event>();
        for (int i = 1; i <= 4; ++i) {
            Entity* icon = Entity::Create("I" + std::to_string(i), go->transform());
            icon->SetActive(false);
            board->spriteIconList.push_back(icon);
        }
        board->labelProgress = Entity::Create("Label", go->transform())->AddComponent<engine::Label>();
        board->goActiveEvent = Entity::Create("Done", go->transform());
        return board;
    }
    // Keeps list order, so a test can check that icons light from the front.
    static std::vector<bool> Icons(Event* board) {
        std::vector<bool> out;
        for (auto& icon : board->spriteIconList) out.push_back(icon->IsActiveSelf());
        return out;
    }
};

TEST_F(EventBoardTest, FourStepsFillTheBoardAndMarkTheProfileAFifthChangesNothing) {
    Event* board = PlaceBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->spriteIconList.size(), 4u);
    board->Init();
    EXPECT_EQ(board->labelProgress->text, "0%");
    EXPECT_FALSE(board->goActiveEvent->IsActiveSelf());
    EXPECT_EQ(board->completeCount, 4);

    const std::vector<std::string> texts{"25%", "50%", "75%", "100%"};
    // The check at the top of each pass shows that steps one to three leave the profile at None.
    // After step 3 the label reads 75% and the icons are on, on, on, off.
    for (int step = 1; step <= 4; ++step) {
        EXPECT_EQ(User::INSTANCE()->EventType, eEventType::None) << step;
        board->SetEventCount();
        EXPECT_EQ(board->count, step);
        EXPECT_EQ(board->labelProgress->text, texts[static_cast<size_t>(step - 1)]);
        std::vector<bool> want(4, false);
        for (int i = 0; i < step; ++i) want[static_cast<size_t>(i)] = true;
        EXPECT_EQ(Icons(board), want);
    }
    EXPECT_TRUE(board->goActiveEvent->IsActiveSelf());
    EXPECT_EQ(User::INSTANCE()->EventType, eEventType::Revenge);

    // Cleared by hand, because a second report would otherwise be hidden behind the Revenge value
    // already there.
    User::INSTANCE()->EventType = eEventType::None;
    board->SetEventCount();
    EXPECT_EQ(board->count, 4);
    EXPECT_EQ(board->labelProgress->text, "100%");
    EXPECT_EQ(User::INSTANCE()->EventType, eEventType::None) << "completion is reported once";

    // Init also serves as a reset of a full board.
    board->Init();
    EXPECT_EQ(board->count, 0);
    EXPECT_EQ(board->labelProgress->text, "0%");
    EXPECT_FALSE(board->goActiveEvent->IsActiveSelf());
}

TEST_F(DeskTest, OfficeWallsRemoveProjectilesOnly) {
    Entity* office = Entity::Create("Office");
    auto* walls = office->AddComponent<OfficeFSM>();
    Entity* projectile = Entity::Create("Book");
    projectile->tag = "PROJECTILE";
    Entity* other = Entity::Create("Chair");
    // The handler is called directly, so no physics contact is needed. Both entities get the same
    // kind of collider, and only the book carries the projectile tag.
    walls->OnOverlapBegin(projectile->AddComponent<engine::SphereCollider>());
    walls->OnOverlapBegin(other->AddComponent<engine::SphereCollider>());
    // One frame is played so that the removal has taken effect before the look-up by name.
    loop.Frame(kFrame);
    EXPECT_EQ(Entity::Find("Book"), nullptr);
    EXPECT_NE(Entity::Find("Chair"), nullptr);
}

}  // namespace
}  // namespace game::stagetest
