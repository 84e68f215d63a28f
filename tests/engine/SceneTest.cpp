#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/AutoDestroy.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Global to this file and filled from component callbacks, so the fixture empties it before each
// test. Tests clear it again to look at a later phase alone.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    std::string id = "r";
    void OnCreate() override { journal.push_back(id + ".OnCreate"); }
    void OnActivate() override { journal.push_back(id + ".OnActivate"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void AfterUpdate() override { journal.push_back(id + ".AfterUpdate"); }
    void OnDeactivate() override { journal.push_back(id + ".OnDeactivate"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        journal.clear();
    }
    void TearDown() override { FrameLoop::ResetWorld(); }
    FrameLoop loop;
};

TEST_F(SceneTest, LifeCycleRunsInOrderAndDestructionIsDeferred) {
    auto* go = Entity::Create("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnCreate", "r.OnActivate"}));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnCreate", "r.OnActivate", "r.Start", "r.Update",
                                                 "r.AfterUpdate"}));

    journal.clear();
    Ref<Recorder> ref(r);
    Ref<Entity> goRef(go);
    Destroy(go);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    EXPECT_TRUE(journal.empty());
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.Update", "r.AfterUpdate", "r.OnDeactivate", "r.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectAwakensOnFirstActivation) {
    auto* go = Entity::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnCreate", "r.OnActivate", "r.Start", "r.Update",
                                                 "r.AfterUpdate"}));
    journal.clear();
    go->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDeactivate"}));
}

TEST_F(SceneTest, TransformHierarchyAndFind) {
    auto* a = Entity::Create("a");
    auto* b = Entity::Create("b", a->transform());
    auto* c = Entity::Create("c", b->transform());
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetRotation(Quat::Yaw(90));
    c->transform()->SetLocalPosition({0, 0, 1});
    Vec3 p = c->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(Entity::Find("a/b/c"), c);
    EXPECT_EQ(Entity::Find("c"), c);
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 2, 1e-5);
    EXPECT_EQ(a->transform()->Find("b")->childCount(), 0);
}

TEST_F(SceneTest, AsyncLoadActivatesOnlyWhenAllowed) {
    SceneManager::RegisterSceneBuilder("Next", [](Scene&) { Entity::Create("InNext"); });
    Entity::Create("InFirst");
    auto op = SceneManager::LoadInBackground("Next");
    op->activateWhenLoaded = false;
    loop.RunFrames(10);
    EXPECT_FALSE(op->done);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(Entity::Find("InFirst"), nullptr);
    op->activateWhenLoaded = true;
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(op->done);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Next");
    EXPECT_EQ(Entity::Find("InFirst"), nullptr);
    EXPECT_NE(Entity::Find("InNext"), nullptr);
}

TEST_F(SceneTest, SceneSwitchDestroysAllButKeptObjects) {
    SceneManager::RegisterSceneBuilder("Other", [](Scene&) {});
    auto* kept = Entity::Create("Kept");
    auto* keptChild = Entity::Create("Child", kept->transform());
    auto* r = Entity::Create("Gone")->AddComponent<Recorder>();
    SceneManager::KeepAcrossScenes(keptChild);  // keeps the whole root
    Ref<Recorder> gone(r);
    Ref<Entity> k(kept);
    loop.Frame(1.0f / 60);
    journal.clear();
    SceneManager::LoadScene("Other");
    EXPECT_TRUE(gone);  // the switch waits for the end of the frame
    loop.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Other");
    EXPECT_FALSE(gone);
    EXPECT_TRUE(k);
    EXPECT_EQ(Entity::Find("Kept/Child"), keptChild);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.Update", "r.AfterUpdate", "r.OnDeactivate", "r.OnDestroy"}));
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledTime) {
    auto* g = Entity::Create("Timed");
    Ref<Entity> ref(g);
    Destroy(g, 0.5f);
    loop.RunFrames(29);
    EXPECT_TRUE(ref);
    loop.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, AutoDestroyRemovesItsObjectAfterItsDelayFromStart) {
    loop.RunFrames(30);  // the delay counts from the component's start, not from the clock's
    auto* g = Entity::Create("Effect");
    g->AddComponent<AutoDestroy>()->delay = 0.5f;
    Ref<Entity> ref(g);
    loop.RunFrames(29);
    EXPECT_TRUE(ref);
    loop.RunFrames(2);
    EXPECT_FALSE(ref);
}

class Holder : public Component {
public:
    Ref<Transform> target;
    int hp = 3;
};

TEST_F(SceneTest, FindersSeeOnlyActiveObjects) {
    auto* a = Entity::Create("a");
    a->tag = "NPC";
    auto* b = Entity::Create("b");
    b->tag = "NPC";
    b->AddComponent<Holder>();
    auto* c = Entity::Create("c", b->transform());
    c->AddComponent<Holder>();
    EXPECT_EQ(Entity::FindAllTagged("NPC").size(), 2u);
    EXPECT_EQ(FindAll<Holder>().size(), 2u);
    EXPECT_EQ(b->GetComponentInChildren<Holder>(), b->GetComponent<Holder>());
    EXPECT_EQ(c->GetComponentInParent<Holder>(), c->GetComponent<Holder>());
    b->SetActive(false);
    EXPECT_EQ(Entity::FindTagged("NPC"), a);
    EXPECT_EQ(FindFirst<Holder>(), nullptr);
    EXPECT_EQ(Entity::Find("c"), nullptr);
    EXPECT_FALSE(c->IsActiveInTree());
    EXPECT_TRUE(c->IsActiveSelf());
}

// An idle pose writes the same numbers every frame; that must not count as a move (the draw list keeps a
// still figure's shadow by the stamp), while any real change, even a sign of zero, still must.
TEST_F(SceneTest, SettingTheValueAlreadyHeldLeavesTheWorldStampAlone) {
    auto* parent = Entity::Create("parent");
    auto* child = Entity::Create("child", parent->transform());
    Transform& t = *child->transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Quat::Yaw(30));
    t.SetLocalScale({2, 2, 2});
    const uint64_t before = t.worldStamp();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Quat::Yaw(30));
    t.SetLocalScale({2, 2, 2});
    t.SetPosition(t.position());
    t.SetRotation(t.rotation());
    parent->transform()->SetLocalPosition(Vec3::zero());
    EXPECT_EQ(t.worldStamp(), before);

    // Each real change moves the stamp, and all but the sign of zero move the matrix too.
    auto expectMoved = [&](const char* what, bool matrixMoves, const std::function<void()>& apply) {
        const uint64_t stamp = t.worldStamp();
        const Mat4 world = t.worldMatrix();
        apply();
        EXPECT_GT(t.worldStamp(), stamp) << what;
        if (matrixMoves) {
            EXPECT_NE(std::memcmp(world.m, t.worldMatrix().m, sizeof world.m), 0) << what;
        }
    };
    expectMoved("position", true, [&] { t.SetLocalPosition({1, 2, 3.001f}); });
    expectMoved("negative zero", false, [&] { parent->transform()->SetLocalPosition({-0.0f, 0, 0}); });
    expectMoved("rotation", true, [&] { t.SetLocalEulerAngles({0, 31, 0}); });
    expectMoved("scale", true, [&] { t.SetLocalScale({2, 2, 1}); });
    expectMoved("parent's rotation", true, [&] { parent->transform()->Rotate({0, 0, 5}); });
}

// The cached world matrix is worked out apart from the point arithmetic; both must place a point alike.
TEST_F(SceneTest, WorldMatrixPlacesPointsAsTransformPointDoes) {
    auto* a = Entity::Create("a");
    auto* b = Entity::Create("b", a->transform());
    auto* c = Entity::Create("c", b->transform());
    a->transform()->SetLocalPosition({1, -2, 3});
    a->transform()->SetLocalEulerAngles({10, 70, -20});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetLocalEulerAngles({-35, 5, 120});
    b->transform()->SetLocalPosition({0.5f, 0, -1});
    c->transform()->SetLocalScale({1, 3, 0.5f});
    c->transform()->SetLocalRotation(Quat::Euler({0, 0, 45}));
    for (const Vec3 local : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{-2, 0.5f, 3}}) {
        const Vec3 want = c->transform()->TransformPoint(local);
        const Vec3 got = c->transform()->worldMatrix().MultiplyPoint(local);
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
}

TEST_F(SceneTest, LookAtAndTranslate) {
    auto* g = Entity::Create("g");
    g->transform()->LookAt(Vec3{1, 0, 0});
    EXPECT_NEAR(g->transform()->eulerAngles().y, 90, 1e-3);
    g->transform()->Translate({0, 0, 2});  // along its own forward, which is +x now
    EXPECT_NEAR(g->transform()->position().x, 2, 1e-5);
    g->transform()->Translate({0, 0, 2}, Space::World);
    EXPECT_NEAR(g->transform()->position().z, 2, 1e-5);
    g->transform()->SetRotation(Quat::Yaw(-90));
    EXPECT_NEAR(g->transform()->eulerAngles().y, 270, 1e-3);
}

}  // namespace

namespace {
// Empty types that exist only to be looked up, one directly and one through its base.
class Marker : public Component {};
class SpecialMarker : public Marker {};
}  // namespace

// Look-ups are remembered between calls, so every change they depend on must show at once: a component
// added, one queued for destruction and one freed, a base type found through a subclass, and a new parent.
TEST_F(SceneTest, RememberedLookupsFollowEveryChangeAtOnce) {
    auto* top = Entity::Create("top");
    auto* mid = Entity::Create("mid", top->transform());
    auto* leaf = Entity::Create("leaf", mid->transform());
    auto* other = Entity::Create("other");
    EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), nullptr);

    auto* topMarker = top->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), topMarker);
    Marker* midMarker = mid->AddComponent<SpecialMarker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), midMarker);  // the nearest, through its subclass
    EXPECT_EQ(mid->GetComponent<SpecialMarker>(), midMarker);

    auto* leafMarker = leaf->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponent<Marker>(), leafMarker);
    Destroy(leafMarker);
    EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);  // dying counts as gone within the frame
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), midMarker);

    Destroy(midMarker);
    loop.Frame(1.0f / 60);  // both freed
    EXPECT_EQ(mid->GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), topMarker);

    auto* otherMarker = other->AddComponent<Marker>();
    leaf->transform()->SetParent(other->transform());
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), otherMarker);
    leaf->transform()->SetParent(nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), nullptr);
}

namespace {
// Looks up a Marker on its own object when switched off, as clean-up code does.
class MarkerWatcher : public Component {
public:
    std::string id;
    void OnDeactivate() override { journal.push_back(id + (GetComponent<Marker>() ? " sees" : " misses")); }
};
}  // namespace

// While an object is torn down, each component counts as gone from the moment its own turn comes, even
// for a look-up remembered a moment earlier.
TEST_F(SceneTest, LookupsDuringTeardownSeeEachComponentGoInTurn) {
    auto* g = Entity::Create("g");
    g->AddComponent<MarkerWatcher>()->id = "before";  // switched off before the marker
    g->AddComponent<Marker>();
    g->AddComponent<MarkerWatcher>()->id = "after";
    Destroy(g);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"before sees", "after misses"}));
}

namespace {
// Components that journal the per-frame methods their types override, one of each kind.
class Stepper : public Component {
public:
    std::string id;
    void FixedStep() override { journal.push_back(id + ".FixedStep"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void AfterUpdate() override { journal.push_back(id + ".AfterUpdate"); }
};
class Updater : public Component {
public:
    std::string id;
    void Update() override { journal.push_back(id + ".Update"); }
};
class Finisher : public Component {
public:
    std::string id;
    void AfterUpdate() override { journal.push_back(id + ".AfterUpdate"); }
};
class Inert : public Component {};
class InheritedUpdater : public Updater {};  // its Update comes from the class between it and Component
// Adds an Updater to its own object on its first Update.
class Adder : public Component {
public:
    void Update() override {
        if (done) return;
        done = true;
        entity()->AddComponent<Updater>()->id = "added";
    }
    bool done = false;
};

DESKRAID_COMPONENT(Updater, Component)

template <typename T>
T* AddNamed(Entity* g, const std::string& id) {
    T* c = g->AddComponent<T>();
    c->id = id;
    return c;
}

// Components of every kind update in the order they were made, whatever way they were made (added,
// copied, attached without their type known) and whatever they override; one switched on later
// keeps its place, and one destroyed drops out without moving the rest.
TEST_F(SceneTest, ComponentsOfDifferentKindsStepInCreationOrder) {
    DESKRAID_REGISTER(Updater);
    auto* g = Entity::Create("g");
    AddNamed<Stepper>(g, "a");
    g->AddComponent<Inert>();
    auto* c = AddNamed<Updater>(Entity::Create("c"), "c");
    AddNamed<Finisher>(g, "d");
    AddNamed<InheritedUpdater>(g, "e");
    auto* f = AddNamed<Stepper>(Entity::Create("f"), "f");
    f->SetEnabled(false);
    Spawn(*c->entity())->GetComponent<Updater>()->id = "g";
    auto h = std::make_unique<Updater>();  // not made through the component factory
    h->id = "h";
    g->Attach(std::move(h));
    const float oneFixedStep = Time::fixedStep();

    loop.Frame(oneFixedStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedStep", "a.Update", "c.Update", "e.Update",
                                                 "g.Update", "h.Update", "a.AfterUpdate", "d.AfterUpdate"}));

    journal.clear();
    f->SetEnabled(true);
    Destroy(c);
    loop.Frame(oneFixedStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedStep", "f.FixedStep", "a.Update", "e.Update",
                                                 "f.Update", "g.Update", "h.Update", "a.AfterUpdate",
                                                 "d.AfterUpdate", "f.AfterUpdate"}));
}

// A component made during Update waits for the next frame and then comes last; after many deaths
// the lists are compacted and the survivors keep their order.
TEST_F(SceneTest, LateComersAndSurvivorsOfCompactionKeepTheirPlace) {
    std::vector<Updater*> made;
    for (int i = 0; i < 200; ++i)
        made.push_back(AddNamed<Updater>(Entity::Create("u"), "u" + std::to_string(i)));
    Entity::Create("adder")->AddComponent<Adder>();
    for (int i = 0; i < 200; ++i)
        if (i % 4 != 3) Destroy(made[static_cast<size_t>(i)]->entity());
    loop.Frame(1.0f / 60);  // the dead are freed at its end; the adder adds one
    journal.clear();
    loop.Frame(1.0f / 60);
    std::vector<std::string> expected;
    for (int i = 3; i < 200; i += 4) expected.push_back("u" + std::to_string(i) + ".Update");
    expected.push_back("added.Update");
    EXPECT_EQ(journal, expected);
}

}  // namespace
