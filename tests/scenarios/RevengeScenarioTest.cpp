// The revenge event on the shipped content: highlighted desks in a revenge stage, taking them all, and
// the event stage that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UITestDriver.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::DeskFSM;
using game::eUIWindowType;
using game::NpcFSM;

constexpr const char* kBoard = "ScreenRoot/Camera/UITopBar/Panel/EventRevenge";

std::vector<DeskFSM*> Desks() {
    std::vector<DeskFSM*> out;
    for (engine::Component* c : engine::SceneManager::AllComponents())
        if (auto* d = dynamic_cast<DeskFSM*>(c); d && !d->destroyed()) out.push_back(d);
    return out;
}

std::vector<DeskFSM*> EventDesks() {
    std::vector<DeskFSM*> out;
    for (DeskFSM* d : Desks())
        if (d->isEventDesk) out.push_back(d);
    return out;
}

bool BubbleShown(const DeskFSM* desk) {
    engine::Transform* bubble = desk->transform()->Find(game::ObjectNames::EventBubble);
    return bubble && bubble->entity()->IsActiveInTree();
}

NpcFSM* OccupantOf(ScenarioHarness& h, const DeskFSM* desk) {
    for (NpcFSM* n : h.Coworkers())
        if (n->desk.Get() == desk) return n;
    return nullptr;
}

// Stage 3 draws up to four event desks, never the player's; taking each (robbing its occupant first)
// advances the HUD board by a quarter, and the fourth marks the profile for the event stage, which the
// next load of the game scene plays with revenge desks paying the chief salary of the profile's stage.
TEST(RevengeScenarioTest, TakingEveryHighlightedDeskLeadsToTheEventStage) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 3; });
    ASSERT_EQ(h.Manager()->stage->Info.EventType, game::eEventType::Revenge);
    EXPECT_TRUE(UITestDriver::IsShown(kBoard));
    EXPECT_EQ(h.Label(std::string(kBoard) + "/Label_Progress"), "0%");

    std::vector<DeskFSM*> events = EventDesks();
    ASSERT_GE(events.size(), 1u);
    ASSERT_LE(events.size(), 4u);
    DeskFSM* own = h.Player()->desk.Get();
    for (DeskFSM* d : Desks()) EXPECT_EQ(BubbleShown(d), d->isEventDesk);
    for (DeskFSM* d : events) EXPECT_NE(d, own);
    // The shipped seed draws all four, so the whole event can be played.
    ASSERT_EQ(events.size(), 4u);

    // The route is about the desks; the boss, played elsewhere, would catch a player this busy.
    if (auto* boss = engine::FindFirst<game::EnemyFSM>()) boss->entity()->SetActive(false);
    ASSERT_TRUE(h.StartCountDown());
    h.PressAttack();  // stand up
    h.Step();
    const char* progress[] = {"25%", "50%", "75%", "100%"};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        DeskFSM* desk = events[i];
        if (NpcFSM* occupant = OccupantOf(h, desk)) {
            ASSERT_TRUE(h.StrikeUntilStunned(occupant));
        } else {
            engine::Vec3 seat = desk->transform()->TransformPoint(game::Stage::kNpcPosition);
            ASSERT_TRUE(h.WalkTo(seat.x, seat.y));
        }
        ASSERT_TRUE(h.WaitUntilPlayerFree());
        ASSERT_TRUE(h.Player()->IsCanSit);
        ASSERT_EQ(h.Player()->desk.Get(), desk);
        const int noticesBefore = h.SoundCount("StageEvent");
        h.PressAttack();
        EXPECT_EQ(h.Player()->state, game::PlayerFSM::State::Sitdown);
        EXPECT_FALSE(desk->isEventDesk);
        EXPECT_FALSE(BubbleShown(desk));
        EXPECT_EQ(h.SoundCount("StageEvent"), noticesBefore + 1);
        EXPECT_TRUE(h.IsShown(eUIWindowType::UIEventRevenge));
        h.StepSeconds(1.1f);
        EXPECT_FALSE(h.IsShown(eUIWindowType::UIEventRevenge));
        EXPECT_EQ(h.Label(std::string(kBoard) + "/Label_Progress"), progress[i]);
        h.PressAttack();  // up again for the next desk
        h.Step();
    }
    EXPECT_EQ(game::User::INSTANCE()->EventType, game::eEventType::Revenge);
    EXPECT_TRUE(UITestDriver::IsShown(std::string(kBoard) + "/ActiveEvent"));
    EXPECT_EQ(h.SoundCount("StageEventActive"), 1);
    ExpectNoProblems(h);

    // Back to the lobby: the event stage is built once, then the profile plays its own stage again.
    game::GameManager::LoadScene();
    h.Step(2);
    game::GameManager* manager = h.Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsEventStage);
    EXPECT_EQ(manager->stage->Info.Index, 1001);
    EXPECT_EQ(game::User::INSTANCE()->EventType, game::eEventType::None);
    EXPECT_TRUE(EventDesks().empty());
    const int64_t chief = game::STAGEDATA::GetData(3)->SalaryChief;
    std::vector<NpcFSM*> coworkers = h.Coworkers();
    EXPECT_EQ(coworkers.size(), 11u);
    for (NpcFSM* n : coworkers) {
        EXPECT_EQ(n->stunHP, 5);
        EXPECT_EQ(n->salary, chief);
    }
    ExpectNoProblems(h);
}

// A regular stage without the event type highlights nothing and keeps the board hidden.
TEST(RevengeScenarioTest, OtherStagesHaveNoEventDesks) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.StageID = 4; });
    // Only a stage that has desks says anything about event desks.
    ASSERT_NE(h.Manager()->stage->Info.EventType, game::eEventType::Revenge);
    ASSERT_FALSE(Desks().empty());
    EXPECT_TRUE(EventDesks().empty());
    for (DeskFSM* d : Desks()) EXPECT_FALSE(BubbleShown(d));
    EXPECT_FALSE(UITestDriver::IsShown(kBoard));
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
