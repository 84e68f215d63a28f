#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace engine {
// Until the engine's own registration lists this module.
static void RegisterNavForTest() {
    DESKRAID_REGISTER(Pathfinder);
    DESKRAID_REGISTER(PathFollower);
}
}  // namespace engine

using namespace engine;

namespace {

// Steps the agent once a frame, as its owner would.
class AgentDriver : public Component {
public:
    Ref<PathFollower> agent;
    void Update() override {
        if (PathFollower* a = agent.Get()) a->MoveStep(Time::deltaTime());
    }
};

class NavTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::ResetWorld(); }
    void TearDown() override { FrameLoop::ResetWorld(); }

    // A root object with one child per node, and a Pathfinder whose graph is scanned from it.
    Pathfinder* MakeGraph(const std::vector<Vec3>& nodes, float maxDistance) {
        root = Entity::Create("EnemyPath")->transform();
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto* n = Entity::Create("Node" + std::to_string(i), root);
            n->transform()->SetPosition(nodes[i]);
        }
        auto* host = Entity::Create("Pathfinder");
        SceneManager::BeginConstruction();
        auto* finder = host->AddComponent<Pathfinder>();
        finder->waypointGraph().root = root;
        finder->waypointGraph().maxDistance = maxDistance;
        SceneManager::EndConstruction();  // creates it, which scans
        return finder;
    }

    PathFollower* MakeAgent(const Vec3& at, float speed, bool driven = true) {
        auto* go = Entity::Create("Enemy");
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<PathFollower>();
        agent->maxSpeed = speed;
        if (driven) go->AddComponent<AgentDriver>()->agent = agent;
        return agent;
    }

    Transform* MakeTarget(const Vec3& at) {
        auto* t = Entity::Create("Player")->transform();
        t->SetPosition(at);
        return t;
    }

    // A square grid of nodes 2 apart, linked to their four neighbours.
    static std::vector<Vec3> Grid(int n) {
        std::vector<Vec3> nodes;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                nodes.push_back({2.0f * static_cast<float>(i), 0, 2.0f * static_cast<float>(j)});
        return nodes;
    }

    Transform* root = nullptr;
    FrameLoop loop;
};

struct PathCase {
    const char* name;
    std::vector<Vec3> nodes;
    float maxDistance;
    Vec3 from, to;
    std::vector<int> expected;  // node numbers; the exact goal follows them
};

TEST_F(NavTest, SearchFindsTheShortestRoute) {
    const std::vector<PathCase> cases = {
        // T is nearest the goal but has no link to it; best-first through T costs 8.63, the upper route 8.45.
        {"greedy trap",
         {{0, 0, 0}, {6.5f, 0, 0}, {3, 0, 0}, {3, -3, 0}, {6, -3, 0}, {2, 2.2f, 0}, {4.5f, 2.2f, 0}},
         3.1f,
         {-0.1f, 0, 0},
         {6.6f, 0, 0},
         {0, 5, 6, 1}},
        // Two routes of equal length: the lower node number wins, every time.
        {"tie", {{0, 0, 0}, {1, 1, 0}, {1, -1, 0}, {2, 0, 0}}, 1.5f, {0, 0, 0}, {2.1f, 0, 0}, {0, 1, 3}},
        {"dead end is left",
         {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {2, 0, 0}, {4, 0, 0}},
         2.1f,
         {0, 3.9f, 0},
         {4, 0.1f, 0},
         {2, 1, 0, 3, 4}},
        // No distance limit links every pair: straight from the start node to the goal node.
        {"unlimited links",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
         0,
         {0, 0.2f, 0},
         {3, 0.2f, 0},
         {0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        Pathfinder* finder = MakeGraph(c.nodes, c.maxDistance);
        std::vector<Vec3> path = finder->FindPath(c.from, c.to);
        std::vector<Vec3> expected;
        for (int i : c.expected) expected.push_back(c.nodes[static_cast<size_t>(i)]);
        expected.push_back(c.to);
        EXPECT_EQ(path, expected);
    }
}

TEST_F(NavTest, NoRouteOrNoGraphGivesAnEmptyPath) {
    Pathfinder* finder = MakeGraph({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {11, 0, 0}}, 1.5f);
    EXPECT_TRUE(finder->FindPath({0, 0, 0}, {11, 0, 0}).empty());
    EXPECT_EQ(finder->FindPath({0, 0, 0}, {1, 0, 0}).size(), 2u);

    finder->waypointGraph().root.Reset();
    finder->Scan();
    EXPECT_TRUE(finder->FindPath({0, 0, 0}, {1, 0, 0}).empty());
}

TEST_F(NavTest, RescanPicksUpMovedAddedAndReplacedNodes) {
    Pathfinder* finder = MakeGraph({{0, 0, 0}, {2, 0, 0}}, 2.5f);
    // A grandchild is not a node, an inactive child neither.
    Entity::Create("Deep", root->GetChild(0))->transform()->SetPosition({1, 5, 0});
    auto* extra = Entity::Create("Node2", root);
    extra->transform()->SetPosition({4, 0, 0});
    finder->Scan();
    EXPECT_EQ(finder->waypointGraph().nodeCount(), 3);
    extra->SetActive(false);
    finder->Scan();
    EXPECT_EQ(finder->waypointGraph().nodeCount(), 2);
    finder->waypointGraph().recursive = true;
    finder->Scan();
    EXPECT_EQ(finder->waypointGraph().nodeCount(), 3);
    finder->waypointGraph().recursive = false;
    finder->Scan();

    // Moving the root carries its nodes; the graph sees it only after a rescan.
    root->SetPosition({0, 10, 0});
    EXPECT_EQ(finder->FindPath({0, 10, 0}, {2, 10, 0}).front(), Vec3(0, 0, 0));
    finder->Scan();
    EXPECT_EQ(finder->FindPath({0, 10, 0}, {2, 10, 0}), (std::vector<Vec3>{{0, 10, 0}, {2, 10, 0}}));

    // The stage build hands the graph a new object and rescans.
    auto* other = Entity::Create("OtherPath")->transform();
    for (float x : {20.0f, 22.0f, 24.0f}) Entity::Create("N", other)->transform()->SetPosition({x, 0, 0});
    Pathfinder::active()->waypointGraph().SetRoot(other);
    Pathfinder::active()->Scan();
    EXPECT_EQ(Pathfinder::active(), finder);
    EXPECT_EQ(finder->FindPath({19, 0, 0}, {25, 0, 0}),
              (std::vector<Vec3>{{20, 0, 0}, {22, 0, 0}, {24, 0, 0}, {25, 0, 0}}));
}

TEST_F(NavTest, AgentChasesAMovingTargetAndReachesIt) {
    MakeGraph(Grid(6), 2.1f);
    PathFollower* agent = MakeAgent({0, 0, 0}, 3);
    Transform* target = MakeTarget({10, 0, 10});
    agent->target = target;

    // The target walks along the far edge at 1 unit/s for 4 s while the agent closes in.
    for (int frame = 0; frame < 240; ++frame) {
        target->SetPosition({10 - static_cast<float>(frame + 1) / 60.0f, 0, 10});
        loop.Frame(1.0f / 60);
        EXPECT_LE(Vec3::Distance(agent->transform()->position(), {0, 0, 0}),
                  3.0f * static_cast<float>(frame + 1) / 60.0f + 1e-3f);
    }
    loop.RunSeconds(3);
    EXPECT_TRUE(agent->reachedEnd());
    EXPECT_LE(Vec3::Distance(agent->transform()->position(), target->position()),
              agent->arriveDistance + 1e-4f);
    EXPECT_EQ(agent->path().back(), target->position());
    // Re-planned as the target went: nothing is left of the first path towards x = 10.
    for (const Vec3& p : agent->path()) EXPECT_LE(p.x, 6.0f + 1e-3f);

    // A jump of the target far across the grid is followed too.
    target->SetPosition({0, 0, 10});
    loop.RunSeconds(5);
    EXPECT_LE(Vec3::Distance(agent->transform()->position(), target->position()),
              agent->arriveDistance + 1e-4f);
    EXPECT_EQ(agent->velocity(), Vec3::zero());
}

TEST_F(NavTest, AgentStandsStillWithoutMayMoveTargetOrStep) {
    MakeGraph(Grid(3), 2.1f);
    Transform* target = MakeTarget({4, 0, 4});
    PathFollower* held = MakeAgent({0, 0, 0}, 2);
    held->target = target;
    held->canMove = false;
    PathFollower* untargeted = MakeAgent({0, 0, 0}, 2);
    PathFollower* unstepped = MakeAgent({0, 0, 0}, 2, /*driven=*/false);
    unstepped->target = target;

    loop.RunSeconds(2);
    for (PathFollower* a : {held, untargeted, unstepped}) EXPECT_EQ(a->transform()->position(), Vec3::zero());
    EXPECT_TRUE(held->hasPath());  // it plans, it only does not walk
    EXPECT_FALSE(untargeted->hasPath());

    held->canMove = true;
    loop.RunSeconds(0.5f);
    EXPECT_GT(Vec3::Distance(held->transform()->position(), Vec3::zero()), 0.9f);
    // Dropping the target stops it where it is.
    held->target.Reset();
    const Vec3 stopped = held->transform()->position();
    loop.RunSeconds(0.5f);
    EXPECT_EQ(held->transform()->position(), stopped);
    EXPECT_FALSE(held->hasPath());
}

TEST_F(NavTest, AgentWalksAtMaxSpeedTurnsToItsHeadingAndNeverPassesTheTarget) {
    std::vector<Vec3> line;
    for (int i = 0; i <= 20; ++i) line.push_back({static_cast<float>(i), 0, 0});
    MakeGraph(line, 1.1f);
    Transform* target = MakeTarget({20, 0, 0});
    for (float speed : {1.0f, 2.5f, 4.0f}) {
        SCOPED_TRACE(speed);
        PathFollower* agent = MakeAgent({0, 0, 0}, speed);
        agent->transform()->SetRotation(Quat::Yaw(180));
        agent->target = target;
        loop.RunSeconds(1);
        EXPECT_NEAR(agent->transform()->position().x, speed, 1e-3f);
        EXPECT_NEAR(agent->velocity().magnitude(), speed, 1e-3f);
        // 720 deg/s turns a half-turn in a quarter second: it now faces +x, still upright.
        EXPECT_NEAR(Vec3::Distance(agent->transform()->forward(), Vec3::right()), 0, 1e-3f);
        EXPECT_NEAR(Vec3::Distance(agent->transform()->up(), Vec3::up()), 0, 1e-3f);
        Destroy(agent->entity());
    }

    // A fast agent stops on the target, not beyond it, and stays there.
    PathFollower* fast = MakeAgent({17, 0, 0}, 50);
    fast->arriveDistance = 0;
    fast->target = target;
    loop.RunSeconds(0.5f);
    EXPECT_EQ(fast->transform()->position(), target->position());
    EXPECT_TRUE(fast->reachedEnd());
    EXPECT_FLOAT_EQ(fast->distanceLeft(), 0.0f);
}

TEST_F(NavTest, ContentDeclaresGraphsAndAgents) {
    RegisterNavForTest();
    LogCapture log;
    auto prefab = Prefab::Parse(R"({"name": "Stage", "children": [
        {"name": "Pathfinder", "components": [{"type": "Pathfinder",
            "graphs": [{"root": "@Pathfinder/EnemyPath", "maxDistance": 2.5}]}],
         "children": [{"name": "EnemyPath", "children": [
            {"name": "A", "transform": {"position": [0, 0, 0]}},
            {"name": "B", "transform": {"position": [2, 0, 0]}}]}]},
        {"name": "Enemy", "components": [{"type": "PathFollower", "target": "@Goal", "maxSpeed": 4, "canMove": false}]},
        {"name": "Goal", "transform": {"position": [3, 0, 0]}}]})",
                                "Prefab/Stage/Test.json");
    ASSERT_TRUE(prefab);
    Entity* stage = Spawn(*prefab);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    auto* finder = stage->GetComponentInChildren<Pathfinder>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->waypointGraph().nodeCount(), 2);  // scanned on OnCreate, after the references were set
    EXPECT_EQ(finder->FindPath({0, 0, 0}, {3, 0, 0}).size(), 3u);

    auto* agent = stage->transform()->Find("Enemy")->entity()->GetComponent<PathFollower>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->target.Get(), stage->transform()->Find("Goal"));
    EXPECT_FLOAT_EQ(agent->maxSpeed, 4.0f);
    EXPECT_FALSE(agent->canMove);
}

}  // namespace
