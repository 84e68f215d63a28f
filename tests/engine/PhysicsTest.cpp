#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Quat.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
std::vector<std::string> journal;
int fixedSteps = 0;

// Writes "id.enter:Other" and the like, so that the journal shows who heard what and in which order.
class Probe : public Component {
public:
    std::string id;
    std::function<void(Collider*)> onEnter, onStay;
    int enterStep = -1, exitStep = -1;

    void OnOverlapBegin(Collider* o) override {
        enterStep = fixedSteps;
        Note("enter", o);
        if (onEnter) onEnter(o);
    }
    void OnOverlapStay(Collider* o) override {
        Note("stay", o);
        if (onStay) onStay(o);
    }
    void OnOverlapEnd(Collider* o) override {
        exitStep = fixedSteps;
        Note("exit", o);
    }

private:
    void Note(const char* what, Collider* o) { journal.push_back(id + "." + what + ":" + o->name()); }
};

// FixedStep runs before the physics of the same step, so triggers see the current step number.
class StepCounter : public Component {
public:
    void FixedStep() override { ++fixedSteps; }
};

long Count(const std::string& line) {
    return std::count(journal.begin(), journal.end(), line);
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        journal.clear();
        fixedSteps = 0;
        Entity::Create("Clock")->AddComponent<StepCounter>();
    }
    void TearDown() override { FrameLoop::ResetWorld(); }

    static Probe* AddProbe(Entity* g, std::string id) {
        auto* p = g->AddComponent<Probe>();
        p->id = std::move(id);
        return p;
    }
    static BoxCollider* Zone(const std::string& name, Vec3 at, Vec3 size) {
        auto* g = Entity::Create(name);
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return box;
    }
    // A kinematic ball: a body that stays where it is put.
    static SphereCollider* Ball(const std::string& name, Vec3 at) {
        auto* g = Entity::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<Body>()->kinematic = true;
        return g->AddComponent<SphereCollider>();
    }

    // At 1/60 s a frame a frame holds one fixed step or none; this runs frames until n more have run.
    void RunSteps(int n) {
        int target = fixedSteps + n;
        while (fixedSteps < target) loop.Frame(kFrame);
    }

    FrameLoop loop;
};

TEST_F(PhysicsTest, EnterOnceStayEachStepExitOnceOverAPass) {
    BoxCollider* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    Probe* zoneProbe = AddProbe(zone->entity(), "zone");
    // The body is the parent; its child's sphere does the touching, so both objects hear the events.
    auto* ball = Entity::Create("Ball");
    ball->transform()->SetPosition({-3.05f, 0, 0});
    auto* body = ball->AddComponent<Body>();
    body->useGravity = false;
    body->velocity = {5, 0, 0};  // 0.1 per step
    AddProbe(ball, "ball");
    auto* hitbox = Entity::Create("Hitbox", ball->transform());
    hitbox->AddComponent<SphereCollider>()->radius = 0.5f;
    AddProbe(hitbox, "hitbox");

    loop.RunFrames(72);  // 60 fixed steps; the sphere touches the zone from step 16 to step 45
    ASSERT_EQ(fixedSteps, 60);
    for (const char* id : {"ball", "hitbox"}) {
        std::string me = id;
        EXPECT_EQ(Count(me + ".enter:Zone"), 1) << id;
        EXPECT_EQ(Count(me + ".stay:Zone"), 29) << id;
        EXPECT_EQ(Count(me + ".exit:Zone"), 1) << id;
    }
    EXPECT_EQ(Count("zone.enter:Hitbox"), 1);
    EXPECT_EQ(Count("zone.stay:Hitbox"), 29);
    EXPECT_EQ(Count("zone.exit:Hitbox"), 1);
    EXPECT_EQ(journal.size(), 3u * 31u);
    EXPECT_EQ(zoneProbe->enterStep, 16);
    EXPECT_EQ(zoneProbe->exitStep, 46);
    // Zone (lower id) side first, then the hitbox and its body.
    EXPECT_EQ(journal[0], "zone.enter:Hitbox");
    EXPECT_EQ(journal[1], "hitbox.enter:Zone");
    EXPECT_EQ(journal[2], "ball.enter:Zone");
}

TEST_F(PhysicsTest, WithinAStepExitsComeBeforeEnters) {
    Zone("A", {0, 0, 0}, {1, 1, 1});
    Zone("B", {10, 0, 0}, {1, 1, 1});
    SphereCollider* ball = Ball("Ball", {0, 0, 0});
    AddProbe(ball->entity(), "ball");
    RunSteps(2);
    ASSERT_EQ(journal, (std::vector<std::string>{"ball.enter:A", "ball.stay:A"}));
    journal.clear();
    ball->transform()->SetPosition({10, 0, 0});
    RunSteps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"ball.exit:A", "ball.enter:B"}));
}

TEST_F(PhysicsTest, LeavingTheWorldMidContactEndsThePairAndComingBackReenters) {
    BoxCollider* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    AddProbe(zone->entity(), "zone");
    SphereCollider* ball = Ball("Ball", {0, 0, 0});
    AddProbe(ball->entity(), "ball");
    RunSteps(2);
    ASSERT_EQ(Count("zone.enter:Ball"), 1);

    // Both sides hear the end at once: the zone's object is still active, only its collider is off.
    zone->SetEnabled(false);
    EXPECT_EQ(Count("zone.exit:Ball"), 1);
    EXPECT_EQ(Count("ball.exit:Zone"), 1);
    journal.clear();
    RunSteps(5);
    EXPECT_TRUE(journal.empty());

    zone->SetEnabled(true);
    RunSteps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone.enter:Ball", "ball.enter:Zone"}));

    // A deactivated object hears nothing itself; the other side gets its exit.
    journal.clear();
    ball->entity()->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone.exit:Ball"}));
    ball->entity()->SetActive(true);
    RunSteps(1);
    EXPECT_EQ(Count("zone.enter:Ball"), 1);
}

TEST_F(PhysicsTest, DestroyingAnObjectMidContactGivesTheOtherSideItsExit) {
    BoxCollider* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    AddProbe(zone->entity(), "zone");
    SphereCollider* ball = Ball("Ball", {0, 0, 0});
    AddProbe(ball->entity(), "ball");
    RunSteps(2);
    Ref<Entity> ballRef(ball->entity());
    Destroy(ball->entity());
    journal.clear();
    loop.Frame(kFrame);  // destruction at the end of the frame
    EXPECT_FALSE(ballRef);
    // The zone read the leaving collider's name inside the callback: it was still valid then.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "zone.exit:Ball");
    EXPECT_EQ(Count("zone.exit:Ball"), 1);
    EXPECT_EQ(Count("ball.exit:Zone"), 0);
    size_t heard = journal.size();
    RunSteps(5);
    EXPECT_EQ(journal.size(), heard);
}

TEST_F(PhysicsTest, CallbacksMayDisableAndDestroyWhileEventsAreDelivered) {
    BoxCollider* a = Zone("A", {0, 0, 0}, {2, 2, 2});
    BoxCollider* b = Zone("B", {0, 0, 0}, {2, 2, 2});
    Probe* pa = AddProbe(a->entity(), "a");
    AddProbe(b->entity(), "b");
    // A's enter comes first (lower id) and switches B off before B's pending enter is delivered.
    pa->onEnter = [b](Collider*) { b->SetEnabled(false); };
    SphereCollider* ball = Ball("Ball", {0, 0, 0});
    AddProbe(ball->entity(), "ball");
    RunSteps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter:Ball", "ball.enter:A"}));

    pa->onEnter = nullptr;
    b->SetEnabled(true);
    journal.clear();
    RunSteps(1);  // B enters, A stays
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.enter:Ball", "ball.enter:B", "a.stay:Ball", "ball.stay:A"}));

    // Destroying the ball from a callback: it lives to the end of the frame, then both zones get exits.
    pa->onStay = [](Collider* other) { Destroy(other->entity()); };
    journal.clear();
    RunSteps(1);
    EXPECT_EQ(Count("a.exit:Ball"), 1);
    EXPECT_EQ(Count("b.exit:Ball"), 1);
    EXPECT_EQ(Count("ball.exit:A") + Count("ball.exit:B"), 0);
    EXPECT_EQ(FindFirst<Body>(), nullptr);
}

TEST_F(PhysicsTest, PairsNeedATriggerAndABodyOnOneSide) {
    // Two triggers without bodies.
    AddProbe(Zone("Z1", {0, 0, 0}, {2, 2, 2})->entity(), "z1");
    AddProbe(Zone("Z2", {0.5f, 0, 0}, {2, 2, 2})->entity(), "z2");
    // A body touching a solid collider: no trigger in the pair.
    auto* wall = Entity::Create("Wall");
    wall->transform()->SetPosition({20, 0, 0});
    wall->AddComponent<BoxCollider>();
    AddProbe(wall, "wall");
    SphereCollider* ball = Ball("Ball", {20.5f, 0, 0});
    AddProbe(ball->entity(), "ball");
    // A controller's own child trigger: same body on both sides.
    auto* player = Entity::Create("Player");
    player->transform()->SetPosition({40, 0, 0});
    player->AddComponent<CapsuleMover>();
    AddProbe(player, "player");
    auto* reach = Entity::Create("Reach", player->transform());
    reach->AddComponent<SphereCollider>()->isTrigger = true;

    loop.RunFrames(6);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, ControllerStopsAtAWallAndSlidesAlongIt) {
    auto* wallObj = Entity::Create("Wall");
    wallObj->transform()->SetPosition({5.5f, 1, 0});
    auto* wall = wallObj->AddComponent<BoxCollider>();
    wall->size = {1, 4, 40};  // x from 5 to 6
    auto* playerObj = Entity::Create("Player");
    playerObj->transform()->SetPosition({0, 1, 0});
    auto* cc = playerObj->AddComponent<CapsuleMover>();

    Vec3 n;
    float depth;
    for (int i = 0; i < 40; ++i) {
        cc->Move({0.3f, 0, 0.1f});
        ASSERT_FALSE(CollisionShape::Penetration(cc->worldShape(), wall->worldShape(), n, depth)) << i;
    }
    Vec3 p = playerObj->transform()->position();
    EXPECT_NEAR(p.x, 5 - 0.5f - cc->skinWidth, 1e-3f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);  // the motion along the wall is kept whole
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);

    // A wider capsule is pushed out by the next Move, with no other motion.
    cc->radius = 1.0f;
    cc->Move(Vec3::zero());
    EXPECT_NEAR(playerObj->transform()->position().x, 5 - 1.0f - cc->skinWidth, 1e-3f);

    // One long move does not tunnel through.
    playerObj->transform()->SetPosition({0, 1, 0});
    cc->radius = 0.5f;
    EXPECT_TRUE(cc->Move({30, 0, 0}));
    EXPECT_NEAR(playerObj->transform()->position().x, 5 - 0.5f - cc->skinWidth, 1e-3f);
    EXPECT_FALSE(cc->Move({-1, 0, 0}));  // free space
}

TEST_F(PhysicsTest, ControllerNeverEntersABoxTurnedAboutY) {
    auto* boxObj = Entity::Create("Crate");
    boxObj->transform()->SetRotation(Quat::Yaw(45));
    auto* box = boxObj->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    auto* playerObj = Entity::Create("Player");
    auto* cc = playerObj->AddComponent<CapsuleMover>();
    cc->height = 1.0f;  // a sphere, so the expected rest distances are plain

    const float skin = cc->skinWidth;
    // Approaching along x meets a vertical edge (at sqrt 2), along the diagonal a face (at 1).
    struct Case {
        float degrees, rest;
    } cases[] = {{0, std::sqrt(2.0f) + 0.5f + skin},   {45, 1.5f + skin},
                 {90, std::sqrt(2.0f) + 0.5f + skin},  {135, 1.5f + skin},
                 {180, std::sqrt(2.0f) + 0.5f + skin}, {270, std::sqrt(2.0f) + 0.5f + skin}};
    Vec3 n;
    float depth;
    for (const Case& c : cases) {
        Vec3 dir = Quat::Yaw(c.degrees) * Vec3::right();
        playerObj->transform()->SetPosition(dir * 4.0f);
        for (int i = 0; i < 30; ++i) {
            cc->Move(dir * -0.2f);
            bool inside = CollisionShape::Penetration(cc->worldShape(), box->worldShape(), n, depth);
            ASSERT_TRUE(!inside || depth < 1e-3f) << c.degrees << " step " << i;
        }
        Vec3 p = playerObj->transform()->position();
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), c.rest, 2e-3f) << c.degrees;
    }
}

TEST_F(PhysicsTest, ControllerTakesPartInTriggersAndRadiusChangesAtOnce) {
    BoxCollider* zone = Zone("Zone", {3, 1, 0}, {1, 1, 1});  // x from 2.5
    AddProbe(zone->entity(), "zone");
    auto* playerObj = Entity::Create("Player");
    playerObj->transform()->SetPosition({1.8f, 1, 0});
    auto* cc = playerObj->AddComponent<CapsuleMover>();
    AddProbe(playerObj, "player");
    RunSteps(2);
    EXPECT_TRUE(journal.empty());
    cc->radius = 0.8f;
    RunSteps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone.enter:Player", "player.enter:Zone"}));
    cc->Move({-2, 0, 0});  // the trigger does not block it
    EXPECT_NEAR(playerObj->transform()->position().x, -0.2f, 1e-4f);
    RunSteps(1);
    EXPECT_EQ(Count("zone.exit:Player"), 1);
}

TEST_F(PhysicsTest, RigidbodiesIntegrateEachFixedStep) {
    auto make = [](const char* name) {
        auto* g = Entity::Create(name);
        return g->AddComponent<Body>();
    };
    Body* pushed = make("Pushed");
    pushed->useGravity = false;
    pushed->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Body* falling = make("Falling");
    Body* still = make("Still");
    still->kinematic = true;
    still->velocity = {1, 0, 0};
    still->AddForce({0, 5, 0}, ForceMode::VelocityChange);

    loop.RunFrames(6);  // 5 steps of 0.02 s
    ASSERT_EQ(fixedSteps, 5);
    EXPECT_NEAR(pushed->transform()->position().x, 0.1f, 1e-5f);
    // v += g dt, then x += v dt: after k steps y = g dt^2 k(k+1)/2.
    EXPECT_NEAR(falling->velocity.y, -9.81f * 0.1f, 1e-4f);
    EXPECT_NEAR(falling->transform()->position().y, -9.81f * 0.02f * 0.02f * 15, 1e-5f);
    EXPECT_EQ(still->transform()->position(), Vec3::zero());
    EXPECT_EQ(still->velocity, Vec3(1, 0, 0));

    struct Case {
        ForceMode mode;
        float expected;
    } cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
                 {ForceMode::Acceleration, 10 * 0.02f},
                 {ForceMode::Impulse, 10 / 2.0f},
                 {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        Body* rb = make("Mass2");
        rb->mass = 2;
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST(CollisionShapeTest, OverlapTable) {
    const Quat yaw45 = Quat::Yaw(45);
    const float d = std::sqrt(0.5f);  // unit diagonal in xz
    auto box = [](Vec3 c, Vec3 half, Quat q = Quat::identity()) { return CollisionShape::Box(c, q, half); };
    auto upright = [](Vec3 c, float half, float r) {
        return CollisionShape::Capsule(c - Vec3::up() * half, c + Vec3::up() * half, r);
    };
    auto sphere = [](Vec3 c, float r) { return CollisionShape::Sphere(c, r); };
    struct Case {
        const char* what;
        CollisionShape s, t;
        bool overlap;
    } cases[] = {
        {"box-sphere face, touching", box({}, {1, 1, 1}), sphere({1.49f, 0, 0}, 0.5f), true},
        {"box-sphere face, apart", box({}, {1, 1, 1}), sphere({1.51f, 0, 0}, 0.5f), false},
        {"box-sphere corner, touching", box({}, {1, 1, 1}), sphere({1.3f, 1.3f, 0}, 0.5f), true},
        {"box-sphere corner, apart", box({}, {1, 1, 1}), sphere({1.4f, 1.4f, 0}, 0.5f), false},
        {"sphere inside box", box({}, {1, 1, 1}), sphere({0.2f, 0, 0}, 0.1f), true},
        {"capsule-box45 edge, touching", box({}, {1, 1, 1}, yaw45), upright({1.9f, 0, 0}, 1, 0.5f), true},
        {"capsule-box45 edge, apart", box({}, {1, 1, 1}, yaw45), upright({1.95f, 0, 0}, 1, 0.5f), false},
        {"capsule-box45 face, touching", box({}, {1, 1, 1}, yaw45),
         upright({1.49f * d, 3, 1.49f * d}, 3, 0.5f), true},
        {"capsule-box45 face, apart", box({}, {1, 1, 1}, yaw45), upright({1.51f * d, 3, 1.51f * d}, 3, 0.5f),
         false},
        {"capsule lying through box", box({}, {1, 1, 1}),
         CollisionShape::Capsule({-5, 0.2f, 0}, {5, 0.2f, 0}, 0.1f), true},
        {"capsule-capsule side, touching", upright({}, 1, 0.5f), upright({0.99f, 0.5f, 0}, 1, 0.5f), true},
        {"capsule-capsule side, apart", upright({}, 1, 0.5f), upright({1.01f, 0.5f, 0}, 1, 0.5f), false},
        {"capsule-capsule crossed, touching", CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
         upright({0, 0, 0.99f}, 1, 0.5f), true},
        {"capsule-capsule crossed, apart", CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
         upright({0, 0, 1.01f}, 1, 0.5f), false},
        {"capsule-capsule end caps, touching", upright({}, 1, 0.5f), upright({0, 2.99f, 0}, 1, 0.5f), true},
        {"capsule-capsule end caps, apart", upright({}, 1, 0.5f), upright({0, 3.01f, 0}, 1, 0.5f), false},
        {"sphere-sphere, touching", sphere({}, 0.5f), sphere({0, 0.99f, 0}, 0.5f), true},
        {"sphere-sphere, apart", sphere({}, 0.5f), sphere({0, 1.01f, 0}, 0.5f), false},
        {"box-box, touching", box({}, {0.5f, 0.5f, 0.5f}), box({0.99f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {"box-box, apart", box({}, {0.5f, 0.5f, 0.5f}), box({1.01f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        {"box-box45, touching", box({}, {0.5f, 0.5f, 0.5f}, yaw45), box({1.19f, 0, 0}, {0.5f, 0.5f, 0.5f}),
         true},
        {"box-box45, apart", box({}, {0.5f, 0.5f, 0.5f}, yaw45), box({1.22f, 0, 0}, {0.5f, 0.5f, 0.5f}),
         false},
        {"box45-box45 diagonal, apart", box({}, {0.5f, 0.5f, 0.5f}, yaw45),
         box({1.02f * d, 0, 1.02f * d}, {0.5f, 0.5f, 0.5f}, yaw45), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollisionShape::Overlap(c.s, c.t), c.overlap) << c.what;
        EXPECT_EQ(CollisionShape::Overlap(c.t, c.s), c.overlap) << c.what << " (swapped)";
    }

    EXPECT_NEAR(box({}, {1, 1, 1}, yaw45).bounds().size.x, 2 * std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(upright({0, 1, 0}, 1, 0.5f).bounds().min().y, -0.5f, 1e-6f);
}

TEST(CollisionShapeTest, PenetrationPushesOutTheShortWay) {
    Vec3 n;
    float depth;
    // Shallow: along the closest points.
    ASSERT_TRUE(CollisionShape::Penetration(CollisionShape::Sphere({1.3f, 0.2f, 0}, 0.5f),
                                            CollisionShape::Box({}, Quat::identity(), {1, 1, 1}), n, depth));
    EXPECT_NEAR(n.x, 1, 1e-5f);
    EXPECT_NEAR(depth, 0.2f, 1e-5f);
    // Deep, the core inside a wide slab: out through the near face.
    ASSERT_TRUE(CollisionShape::Penetration(CollisionShape::Capsule({0.8f, -1, 0}, {0.8f, 1, 0}, 0.5f),
                                            CollisionShape::Box({}, Quat::identity(), {1, 5, 5}), n, depth));
    EXPECT_NEAR(n.x, 1, 1e-5f);
    EXPECT_NEAR(depth, 0.7f, 1e-5f);
    // Capsules side by side, and exactly touching is not penetrating.
    ASSERT_TRUE(CollisionShape::Penetration(CollisionShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
                                            CollisionShape::Capsule({0.8f, 1, 0}, {0.8f, 3, 0}, 0.5f), n,
                                            depth));
    EXPECT_NEAR(n.x, -1, 1e-5f);
    EXPECT_NEAR(depth, 0.2f, 1e-5f);
    EXPECT_FALSE(CollisionShape::Penetration(CollisionShape::Sphere({0, 0, 0}, 0.5f),
                                             CollisionShape::Sphere({1, 0, 0}, 0.5f), n, depth));
}

}  // namespace

// Shapes are kept from step to step and worked out again only for what moved; every kind of change
// must still reach the next step: a parent moved, turned or scaled, a new parent, a shape field edited.
TEST_F(PhysicsTest, EveryWayOfMovingAColliderReachesTheNextStep) {
    using Change = std::function<void(Entity * holder, Entity * zone)>;
    struct Case {
        const char* what;
        Vec3 zoneLocal;  // the zone's place under its holder, away from the ball at (5, 0, 0)
        Change change;
    };
    const Case cases[] = {
        {"parent moved",
         {},
         [](Entity* h, Entity*) {
             h->transform()->SetPosition({5, 0, 0});
         }},
        {"parent turned", {0, 0, 5}, [](Entity* h, Entity*) { h->transform()->SetRotation(Quat::Yaw(90)); }},
        {"parent scaled",
         {},
         [](Entity* h, Entity*) {
             h->transform()->SetLocalScale({9, 9, 9});
         }},
        {"new parent",
         {},
         [](Entity*, Entity* zone) {
             auto* far = Entity::Create("Far");
             far->transform()->SetPosition({5, 0, 0});
             zone->transform()->SetParent(far->transform(), false);
         }},
        {"size edited",
         {},
         [](Entity*, Entity* z) {
             z->GetComponent<BoxCollider>()->size = {9, 1, 1};
         }},
        {"centre edited",
         {},
         [](Entity*, Entity* z) {
             z->GetComponent<BoxCollider>()->center = {5, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        FrameLoop::ResetWorld();
        journal.clear();
        Entity::Create("Clock")->AddComponent<StepCounter>();
        Ball("Ball", {5, 0, 0});
        auto* holder = Entity::Create("Holder");
        auto* zone = Entity::Create("Zone", holder->transform());
        zone->transform()->SetLocalPosition(c.zoneLocal);
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        AddProbe(zone, "zone");
        RunSteps(2);
        ASSERT_TRUE(journal.empty()) << c.what;
        c.change(holder, zone);
        RunSteps(1);
        EXPECT_EQ(Count("zone.enter:Ball"), 1) << c.what;
    }
}

// The body a collider belongs to is remembered too; reparenting, enabling and adding or destroying a
// body all change the answer at once, nearest body first.
TEST_F(PhysicsTest, AttachedBodyFollowsParentsAndEnabling) {
    auto* hit = Entity::Create("Hit");
    auto* sphere = hit->AddComponent<SphereCollider>();
    EXPECT_EQ(sphere->attachedBody(), nullptr);

    auto* carrier = Entity::Create("Carrier");
    auto* carried = carrier->AddComponent<Body>();
    hit->transform()->SetParent(carrier->transform());
    EXPECT_EQ(sphere->attachedBody(), carried);
    auto* own = hit->AddComponent<Body>();
    EXPECT_EQ(sphere->attachedBody(), own);
    own->SetEnabled(false);
    EXPECT_EQ(sphere->attachedBody(), carried);
    own->SetEnabled(true);
    Destroy(own);
    EXPECT_EQ(sphere->attachedBody(), carried);
    carrier->SetActive(false);
    EXPECT_EQ(sphere->attachedBody(), nullptr);
    carrier->SetActive(true);
    loop.Frame(kFrame);  // `own` is freed
    EXPECT_EQ(sphere->attachedBody(), carried);
    hit->transform()->SetParent(nullptr);
    EXPECT_EQ(sphere->attachedBody(), nullptr);
}
