/*
 * Checks how a stage is built, timed and judged, using small data files written for each test. A
 * test writes stage rows, a layout and sometimes prefabs, sets the profile, and then builds the
 * game manager, which reads them; anything written after the build comes too late. Some tests
 * examine the scene as built, others run frames first, because the opening windows and the
 * occupants' colliders wait for the first frame. Results are read from the scene, the log, the
 * profile and a recording user interface. Tests that loop over cases call SetUp and TearDown
 * themselves to give each case a new world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "tests/game/StageTestWorld.h"

namespace game::stagetest {
namespace {

using engine::Entity;
using engine::LogLevel;
using engine::Quat;
using engine::Vec3;

// Allows for the rounding that comes with placing objects through parents and rotations; positions
// that are merely copied are compared exactly instead.
bool Near(const Vec3& a, const Vec3& b) {
    return Vec3::Distance(a, b) < 1e-4f;
}
// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so 0.9999 tolerates
// about 1.6 degrees, while a half-turn gives 0.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::abs(Quat::Dot(a, b)) > 0.9999f;
}

// The tests index the result by the order of the layout's points, so they depend on the search
// returning desks in the order they were built.
std::vector<DeskFSM*> Desks() {
    std::vector<DeskFSM*> out;
    for (Entity* g : Entity::FindAllTagged("DESK"))
        if (auto* d = g->GetComponent<DeskFSM>()) out.push_back(d);
    return out;
}

int EventDesks() {
    int n = 0;
    // The flag counts as 0 or 1 in the sum.
    for (DeskFSM* d : Desks()) n += d->isEventDesk;
    return n;
}

class StageTest : public StageWorld {
protected:
    // Regular stages 1..11 and the event stage 1001; stage k pays k * 1000 at a chief's desk.
    void WriteRun(const std::string& deskSlot = "Office", const std::string& eventType = "None") {
        std::vector<StageRow> rows;
        for (int i = 1; i <= 11; ++i) {
            StageRow r;
            r.index = i;
            r.deskSlot = deskSlot;
            r.salaryChief = i * 1000;
            r.eventType = eventType;
            rows.push_back(r);
        }
        // Its chief's pay of 777 is no multiple of 1000, so a salary shows at once whether it was
        // taken from this row or a regular one.
        StageRow event;
        event.index = 1001;
        event.deskSlot = deskSlot;
        event.salaryChief = 777;
        event.eventType = "Revenge";
        rows.push_back(event);
        WriteStages(rows);
    }
    void WriteOffice() {
        WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player", R"({"position": [2, 0, 0]})"),
                               Point("Other", "Employee", "Front", "NpcF00", R"({"position": [6, 0, 0]})")});
    }
    // Returns before any frame has run, for tests of the scene as built. IsIntro true means the
    // intro has been seen, so a later first frame does not open it.
    GameManager* StartAtWithoutFrame(int stageId) {
        Profile().StageID = stageId;
        Profile().IsIntro = true;
        return Build();
    }
    // Runs the first frame too, which opens windows; tests that count windows afterwards clear the
    // record first.
    GameManager* StartAt(int stageId) {
        Profile().StageID = stageId;
        Profile().IsIntro = true;
        GameManager* gm = Build();
        loop.Frame(1.0f / 60);  // first frame
        return gm;
    }
};

// ---- the clock

TEST_F(StageTest, ClockTellsTheHudOncePerSecondStandsStillInThatFrameAndEndsOnce) {
    WriteRun();
    WriteOffice();
    GameManager* gm = StartAt(2);
    // The full time has been reported once although the clock is not running yet.
    ASSERT_EQ(ui.remain, std::vector<float>{90.0f});
    ui.remain.clear();

    // The clock does not start by itself; until this flag is set, frames leave TimeLimit alone.
    gm->IsTimer = true;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(gm->TimeLimit, 90.0f) << "the frame that tells the HUD does not count down";
    loop.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(gm->TimeLimit, 90.0f - 1.0f / 60);

    // More than 90 s are needed because each reporting frame does not count down: 91 such frames
    // at 1/60 s add about 1.5 s.
    loop.RunSeconds(95);
    ASSERT_FALSE(ui.remain.empty());
    EXPECT_EQ(ui.remain.front(), 90.0f);
    ASSERT_EQ(ui.remain.size(), 91u) << "90 and then each of 89..0";
    // The cast drops the fraction, so a report of 89.99 counts as 89. Entry i must be 90 - i,
    // which rules out skipped and repeated seconds.
    for (size_t i = 1; i < ui.remain.size(); ++i)
        EXPECT_EQ(static_cast<int>(ui.remain[i]), 90 - static_cast<int>(i)) << i;
    // The end comes when the time has passed below zero, not on reaching it, which is why 0 is
    // still reported.
    EXPECT_LT(gm->TimeLimit, 0);
    EXPECT_FALSE(gm->IsTimer);
    // Frames went on after the end, so a second judgement would have shown up here as another
    // window.
    EXPECT_EQ(ui.Count(eUIWindowType::UIClear), 1);
}

TEST_F(StageTest, StoppedClockKeepsItsTime) {
    WriteRun();
    WriteOffice();
    GameManager* gm = StartAt(2);
    loop.RunSeconds(3);
    EXPECT_EQ(gm->TimeLimit, 90.0f);
    EXPECT_EQ(ui.remain.size(), 1u);
}

// ---- judging

TEST_F(StageTest, SalaryEqualToQualifyClearsAndAdvancesOnceOneLessFails) {
    struct Case {
        long long salary;
        bool cleared;
    };
    // The limit is 1000 and belongs to the clearing side. 5000 shows that a large surplus still
    // advances by one stage only.
    for (Case c : {Case{1000, true}, Case{999, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.salary);
        // The framework has already called SetUp once and will call TearDown once more, so both
        // have to bear being repeated.
        SetUp();
        WriteRun();
        WriteOffice();
        GameManager* gm = StartAt(2);
        ASSERT_TRUE(gm->player);
        gm->player->salary = c.salary;
        // Drops the windows of the first frame, leaving only what the judgement opens.
        ui.shown.clear();
        gm->TimeOver();
        EXPECT_EQ(ui.shown, std::vector<eUIWindowType>{eUIWindowType::UIClear});
        EXPECT_EQ(Profile().StageID, c.cleared ? 3 : 2);
        // A failed stage adds nothing; clearing stage 2 adds 102, just as stage 11 adds 111 in the
        // next test.
        EXPECT_EQ(Profile().AchievementList, c.cleared ? std::vector<int32_t>{102} : std::vector<int32_t>{});
        TearDown();
    }
}

TEST_F(StageTest, LastStageClearOpensAllClearWithApologyAchievementsByContinues) {
    struct Case {
        int adCount;
        std::vector<int32_t> achievements;
    };
    // The counts sit on both sides of each limit: 202 is given up to 3, 201 up to 5, and from 6 on
    // only the stage's own achievement remains.
    for (const Case& c : {Case{0, {111, 201, 202}}, Case{3, {111, 201, 202}}, Case{4, {111, 201}},
                          Case{5, {111, 201}}, Case{6, {111}}}) {
        SCOPED_TRACE(c.adCount);
        SetUp();
        WriteRun();
        WriteOffice();
        GameManager* gm = StartAt(11);
        // Set after the build, so this works only because the count is read when the stage is
        // judged.
        Profile().ADCount = c.adCount;
        gm->player->salary = 1000;
        ui.shown.clear();
        gm->TimeOver();
        EXPECT_EQ(ui.shown, std::vector<eUIWindowType>{eUIWindowType::UIAllClear});
        // Stays at 11 although the file also holds 1001: the event stage does not count as the
        // next one.
        EXPECT_EQ(Profile().StageID, 11);
        EXPECT_EQ(Profile().AchievementList, c.achievements);
        TearDown();
    }
}

TEST_F(StageTest, EventStageIsPlayedOnceAndItsClearDoesNotAdvance) {
    WriteRun();
    WriteOffice();
    // Has to be set before the build, which picks the event stage by it and then clears it, as
    // checked below.
    User::INSTANCE()->EventType = eEventType::Revenge;
    GameManager* gm = StartAt(4);
    EXPECT_TRUE(gm->IsEventStage);
    // The event row is built while the profile still stands at stage 4.
    EXPECT_EQ(gm->stage->Info.Index, 1001);
    EXPECT_EQ(User::INSTANCE()->EventType, eEventType::None);
    EXPECT_EQ(ui.eventBoards, 1);

    gm->player->salary = 1000;
    ui.shown.clear();
    gm->TimeOver();
    EXPECT_EQ(ui.shown, std::vector<eUIWindowType>{eUIWindowType::UIClear});
    EXPECT_EQ(Profile().StageID, 4);
}

// ---- the first frame

TEST_F(StageTest, FirstFrameOpensHudTooltipAndIntroOrAttendanceOrLobby) {
    // Today at 00:00 local time in ticks since 1 January of year 1.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // 719162 is the number of days from 1 January of year 1 to 1 January 1970, and a day has
    // 864000000000 ticks of 100 ns. Reading the local date with timegm keeps the time zone out of
    // the day number: 2 January 1970 gives 719162 + 1.
    const long long today = (719162LL + timegm(&local) / 86400) * 864000000000LL;

    struct Case {
        bool intro;
        long long attendance;
        eUIWindowType last;
    };
    // The last two cases lie one tick apart. A tick before midnight is yesterday, so attendance is
    // due; midnight itself already counts as today and leads to the lobby. A missing intro comes
    // before both.
    for (Case c :
         {Case{false, 0, eUIWindowType::UIIntro}, Case{true, 0, eUIWindowType::UIAttendance},
          Case{true, today - 1, eUIWindowType::UIAttendance}, Case{true, today, eUIWindowType::UILobby}}) {
        SCOPED_TRACE(c.attendance);
        SetUp();
        WriteRun();
        WriteOffice();
        Profile().StageID = 2;
        Profile().IsIntro = c.intro;
        Profile().AttendanceDate = c.attendance;
        GameManager* gm = Build();
        loop.Frame(1.0f / 60);
        // The order matters as well: the top bar and the tooltip come first, then just one of the
        // three.
        EXPECT_EQ(ui.shown,
                  (std::vector<eUIWindowType>{eUIWindowType::UITopBar, eUIWindowType::UITooltip, c.last}));
        EXPECT_EQ(ui.tooltipsHidden, 1);
        EXPECT_EQ(ui.fingerPoints, 0);
        EXPECT_EQ(ui.eventBoards, 0);
        // The opening windows do not start the clock.
        EXPECT_FALSE(gm->IsTimer);
        TearDown();
    }
}

TEST_F(StageTest, FirstStageShowsTheFingerHint) {
    WriteRun();
    WriteOffice();
    StartAt(1);
    // Stage 2 gives no hint in the test above, so the hint belongs to the first stage.
    EXPECT_EQ(ui.fingerPoints, 1);
}

TEST_F(StageTest, InstanceWithoutControllerCreatesOneThatSurvivesSceneLoads) {
    WriteRun();
    WriteOffice();
    Profile().StageID = 2;
    // Nothing was built beforehand; this call has to create the manager and set up its stage from
    // the files by itself.
    GameManager* gm = GameManager::INSTANCE();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->entity()->name, "GameManager");
    EXPECT_EQ(gm->entity()->scene(), &engine::SceneManager::PersistentScene());
    // A second call must find the first manager, not create another.
    EXPECT_EQ(GameManager::INSTANCE(), gm);
    ASSERT_TRUE(gm->stage);
    EXPECT_EQ(gm->TimeLimit, 90.0f);
}

// ---- desks and occupants

TEST_F(StageTest, DesksOccupantsPositionsAndRotations) {
    WriteRun();
    WriteLayout(
        "Office",
        {Point("Mine", "Employee", "Back", "Player", R"({"position": [2, 1, 3], "rotation": [0, 90, 0]})"),
         Point("Front", "Chief", "Front", "ChiefF00", R"({"position": [6, 0, 0]})"),
         Point("Back", "Deputy", "Back", "DeputyM00", R"({"position": [9, 0, 0], "rotation": [0, 30, 0]})"),
         Point("Free", "Head", "Front", "None", R"({"position": [12, 0, 0]})"),
         Point("Gap", "None", "Front", "NpcF00")});
    engine::LogCapture log;
    GameManager* gm = StartAtWithoutFrame(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines()[0].text);

    // Five points make six entries because the layout's own root comes first, at index 0.
    ASSERT_EQ(gm->stage->deskPoints.size(), 6u);
    Entity* layout = Entity::Find("DeskSlot");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(gm->stage->deskPoints[0].Get(), layout->transform());

    std::vector<DeskFSM*> desks = Desks();
    // The fifth point, Gap, has desk type None: it keeps its entry in the list but gets no desk,
    // even though it names an occupant.
    ASSERT_EQ(desks.size(), 4u) << "no desk at a None point";
    for (DeskFSM* d : desks)
        EXPECT_EQ(d->transform()->parent(), nullptr) << "desks stand at the top of the scene";

    // The player's back desk: placed at the point; the player sits unturned.
    DeskFSM* mine = desks[0];
    EXPECT_TRUE(Near(mine->transform()->position(), Vec3(2, 1, 3)));
    EXPECT_TRUE(SameRotation(mine->transform()->rotation(), Quat::Yaw(90)));
    EXPECT_TRUE(mine->isSit);
    EXPECT_EQ(mine->deskDir, eDeskDirection::Back);
    Entity* player = Entity::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform()->parent(), mine->transform());
    EXPECT_EQ(player->transform()->localPosition(), Stage::kNpcPosition);
    // His desk faces Back like the deputy's below, but only coworkers are turned round at such a
    // desk.
    EXPECT_TRUE(SameRotation(player->transform()->localRotation(), Quat::identity()));
    auto* fsm = player->GetComponent<PlayerFSM>();
    ASSERT_NE(fsm, nullptr);
    EXPECT_EQ(fsm->speed, 3.5f);
    EXPECT_EQ(fsm->desk.Get(), mine);
    ASSERT_NE(player->transform()->Find("PlayerModel"), nullptr);
    EXPECT_EQ(player->transform()->Find("PlayerModel")->localPosition(), Vec3());

    // Coworkers: no turn at a front desk, a half-turn at a back desk; the desk remembers the direction.
    struct Seat {
        DeskFSM* desk;
        Quat local;
        eDeskDirection dir;
        int grade;
        long long salary;
    };
    // Grade and pay follow the desk's type: the chief gets 5 and stage 2's 2000, the deputy 4 and
    // 200. The counter chance is three times the grade, so 15 and 12.
    for (const Seat& s : {Seat{desks[1], Quat::identity(), eDeskDirection::Front, 5, 2000},
                          Seat{desks[2], Quat::Yaw(180), eDeskDirection::Back, 4, 200}}) {
        ASSERT_EQ(s.desk->transform()->childCount(), 2) << "the bubble and the coworker";
        // Child 0 is the bubble, so the coworker is child 1; the desk has to be given its children
        // in that order.
        auto* npc = s.desk->transform()->GetChild(1)->GetComponent<NpcFSM>();
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->transform()->localPosition(), Stage::kNpcPosition);
        EXPECT_TRUE(SameRotation(npc->transform()->localRotation(), s.local));
        EXPECT_TRUE(s.desk->isSit);
        EXPECT_EQ(s.desk->deskDir, s.dir);
        EXPECT_EQ(npc->stunHP, s.grade);
        EXPECT_EQ(npc->counterPercent, 3 * s.grade);
        EXPECT_EQ(npc->salary, s.salary);
        // The collider comes on in the first frame, which is run at the end of this test.
        EXPECT_FALSE(npc->GetComponent<engine::CapsuleCollider>()->enabled()) << "until his first frame";
    }
    EXPECT_EQ(desks[2]->entity()->name, "DeskDeputyB");

    // A desk without occupant is free, faces Front and is not listed as left free.
    EXPECT_FALSE(desks[3]->isSit);
    EXPECT_EQ(desks[3]->deskDir, eDeskDirection::Front);
    // A desk that was free from the start is not entered here, so the list cannot serve as a list
    // of all unoccupied desks.
    EXPECT_TRUE(gm->emptySlotList.empty());
    EXPECT_TRUE(gm->stunNpcList.empty());

    loop.Frame(1.0f / 60);
    auto* npc = desks[1]->transform()->GetChild(1)->GetComponent<NpcFSM>();
    EXPECT_TRUE(npc->GetComponent<engine::CapsuleCollider>()->enabled());
}

TEST_F(StageTest, GradeAndSalaryByDeskTypeWithRevengeAtTheProfilesStage) {
    for (int profileStage : {3, 9}) {
        SCOPED_TRACE(profileStage);
        SetUp();
        WriteRun();
        WriteLayout("Office",
                    {Point("Head", "Head", "Front", "Head00"), Point("Chief", "Chief", "Front", "ChiefF00"),
                     Point("Deputy", "Deputy", "Front", "DeputyM00"),
                     Point("Employee", "Employee", "Front", "NpcF00"),
                     Point("Revenge", "Revenge", "Front", "NpcM00")});
        // Makes the build use row 1001 while the profile stays at stage 3 or 9, so the two sources
        // of pay can be told apart.
        User::INSTANCE()->EventType = eEventType::Revenge;  // build 1001
        StartAtWithoutFrame(profileStage);
        std::vector<std::pair<int, long long>> got;
        for (DeskFSM* d : Desks()) {
            auto* npc = d->GetComponentInChildren<NpcFSM>();
            ASSERT_NE(npc, nullptr);
            got.emplace_back(npc->stunHP, npc->salary);
        }
        // The chief is paid from the event row, 777, but the revenge desk from the row of the
        // profile's stage: 3000 at stage 3 and 9000 at stage 9. Head and employee share grade 3.
        const std::vector<std::pair<int, long long>> want{
            {3, 100}, {5, 777}, {4, 200}, {3, 100}, {5, profileStage * 1000LL}};
        EXPECT_EQ(got, want);
        TearDown();
    }
}

TEST_F(StageTest, MissingCoworkerTemplateLeavesTheDeskEmptyAndUninitialised) {
    WriteRun();
    WriteLayout("Office",
                {Point("Mine", "Employee", "Front", "Player"), Point("Ghost", "Chief", "Back", "NpcM02")});
    engine::LogCapture log;
    StartAtWithoutFrame(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The missing prefab is named in the log, but not as an error, and the build goes on.
    EXPECT_TRUE(log.Contains("Prefab/NPC/NpcM02"));
    std::vector<DeskFSM*> desks = Desks();
    ASSERT_EQ(desks.size(), 2u);
    EXPECT_FALSE(desks[1]->isSit);
    // The layout says Back, yet the desk still faces Front: the direction is passed on only when
    // an occupant is seated.
    EXPECT_EQ(desks[1]->deskDir, eDeskDirection::Front);
}

TEST_F(StageTest, PointWithoutMarkerIsReportedAndSkipped) {
    WriteRun();
    WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player"), R"({"name": "Stray"})"});
    engine::LogCapture log;
    StartAtWithoutFrame(2);
    EXPECT_TRUE(log.Contains("Stray"));
    // The stray point costs only itself; the desk before it is still built.
    EXPECT_EQ(Desks().size(), 1u);
}

TEST_F(StageTest, MissingLayoutIsReportedAndBuildsNothing) {
    WriteRun("Nowhere");
    engine::LogCapture log;
    GameManager* gm = StartAtWithoutFrame(2);
    EXPECT_TRUE(log.Contains("Prefab/Stage/Nowhere"));
    EXPECT_TRUE(gm->stage->deskPoints.empty());
    EXPECT_TRUE(Desks().empty());
    // The clock is set from the stage even when there is no layout to build.
    EXPECT_EQ(gm->TimeLimit, 90.0f);
}

// ---- the revenge draw

class EventDrawTest : public StageTest {
protected:
    // Makes one point more than the given number, since the player's comes first: 7 coworkers give
    // 8 points.
    void WriteEventOffice(int coworkers) {
        std::vector<std::string> points{Point("Mine", "Employee", "Front", "Player")};
        for (int i = 0; i < coworkers; ++i) {
            std::string name = "C";  // not "C" + ...: GCC 12 warns of a false overlap at -O3
            name += std::to_string(i);
            points.push_back(Point(name, "Employee", "Front", "NpcF00"));
        }
        WriteLayout("Office", points);
    }
};

TEST_F(EventDrawTest, AtMostFourEventDesksNeverThePlayersWhateverTheSeed) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        // Seeded after SetUp and before the build, so that each pass has its own repeatable draw.
        engine::Random::InitState(seed);
        WriteRun("Office", "Revenge");
        WriteEventOffice(7);
        StartAtWithoutFrame(2);
        // If the player's point is among the five drawn, four coworkers remain; if not, the fifth
        // is dropped. Either way there are 4.
        const int n = EventDesks();
        EXPECT_EQ(n, 4) << "five draws over eight points: at most one is the player's, the fifth is cut";
        Entity* player = Entity::Find("Player");
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->transform()->parent()->GetComponent<DeskFSM>()->isEventDesk);
        TearDown();
    }
}

TEST_F(EventDrawTest, DrawsOnEmptyPointsAndThePlayersPointAreLost) {
    // Five points, five draws: every point is drawn, and only the two coworker desks can light up.
    WriteRun("Office", "Revenge");
    WriteLayout("Office", {Point("Mine", "Employee", "Front", "Player"),
                           Point("Gap1", "None", "Front", "None"), Point("A", "Employee", "Front", "NpcF00"),
                           Point("Gap2", "None", "Front", "None"), Point("B", "Chief", "Back", "None")});
    StartAtWithoutFrame(2);
    // B counts although nobody sits there: an event desk needs a desk, not an occupant. The two
    // gaps and the player use up the other three draws without replacement.
    EXPECT_EQ(EventDesks(), 2);
}

TEST_F(EventDrawTest, SmallLayoutDrawEndsAndOtherEventTypesDrawNothing) {
    WriteRun("Office", "Revenge");
    WriteEventOffice(2);  // three points: fewer than five numbers exist
    // The draw has to stop after the three different numbers there are; looking for a fifth would
    // never end. One of them is the player's, which leaves two.
    StartAtWithoutFrame(2);
    EXPECT_EQ(EventDesks(), 2);
    // With no points at all the draw must return empty instead of asking for a random number from
    // an empty range.
    EXPECT_EQ(Stage::DrawEventPoints(0), std::vector<int>{});

    TearDown();
    SetUp();
    WriteRun("Office", "None");
    WriteEventOffice(7);
    StartAtWithoutFrame(2);
    EXPECT_EQ(EventDesks(), 0);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(ui.eventBoards, 0);
}

// ---- boss, patrol path and roaming coworker

TEST_F(StageTest, MissingBossPathAndRoamerAreSkippedQuietly) {
    std::vector<StageRow> rows(1);
    rows[0].index = 2;
    rows[0].enemyPath = "Patrol";
    rows[0].roamingNpc = "Roamer";
    // The rows name a path and a roamer, but no prefab is written for them or for the boss.
    WriteStages(rows);
    WriteOffice();
    engine::LogCapture log;
    StartAtWithoutFrame(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Not even a warning, unlike a missing coworker or layout: these three are optional.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(Entity::Find("Enemy"), nullptr);
    EXPECT_EQ(Entity::Find("EnemyPath"), nullptr);
    EXPECT_EQ(Entity::Find("RoamingNPC"), nullptr);
}

TEST_F(StageTest, BossStartsTurnedAtHisPointPathIsScannedRoamersGetTheirHooks) {
    std::vector<StageRow> rows(1);
    rows[0].index = 2;
    rows[0].enemyPath = "Patrol";
    rows[0].roamingNpc = "Roamer";
    WriteStages(rows);
    WriteOffice();
    WritePrefab("Prefab/NPC/Enemy", R"({"name": "Boss"})");
    WritePrefab("Prefab/Stage/Patrol", R"({"transform": {"position": [1, 0, 0]},
        "children": [{"name": "N1"}, {"name": "N2", "transform": {"position": [3, 0, 0]}}]})");
    WritePrefab("Prefab/NPC/Roamer", R"({"transform": {"position": [4, 5, 6]},
        "children": [{"name": "R", "tag": "ROAMER"}, {"name": "B1", "tag": "BOX"}, {"name": "B2", "tag": "BOX"}]})");
    // The pathfinder must exist before the build, because the path is hung under it and scanned
    // during the build.
    Entity* host = Entity::Create("Pathfinder");
    auto* pathfinder = host->AddComponent<engine::Pathfinder>();
    std::vector<std::string> roamers, boxes;
    // The hooks are static and capture local vectors by reference, so they must not outlive this
    // test.
    Stage::AttachRoamer = [&](Entity& g) { roamers.push_back(g.name); };
    Stage::AttachBox = [&](Entity& g) { boxes.push_back(g.name); };

    StartAtWithoutFrame(2);
    // Cleared straight after the build and ahead of the first ASSERT, which could leave the test
    // early with the hooks still set.
    Stage::AttachRoamer = nullptr;
    Stage::AttachBox = nullptr;

    Entity* enemy = Entity::Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(Near(enemy->transform()->position(), Vec3(14.7f, 9.25f, -1.45f)));
    EXPECT_TRUE(SameRotation(enemy->transform()->rotation(), Quat::Yaw(180)));

    Entity* path = Entity::Find("EnemyPath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->transform()->parent(), host->transform());
    // The prefab's own offset is kept when the path is put under its new parent.
    EXPECT_EQ(path->transform()->localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(pathfinder->waypointGraph().root.Get(), path->transform());
    // Only the children N1 and N2 are nodes; the root that holds them is not counted.
    EXPECT_EQ(pathfinder->waypointGraph().nodeCount(), 2);

    Entity* roamer = Entity::Find("RoamingNPC");
    ASSERT_NE(roamer, nullptr);
    EXPECT_EQ(roamer->transform()->position(), Vec3(4, 5, 6));
    // The hooks go by tag and get the tagged children, not the roamer's root: one ROAMER, and the
    // two BOX objects in child order.
    EXPECT_EQ(roamers, std::vector<std::string>{"R"});
    EXPECT_EQ(boxes, (std::vector<std::string>{"B1", "B2"}));
}

}  // namespace
}  // namespace game::stagetest
