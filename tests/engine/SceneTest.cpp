/*
 * Checks the life of objects and components: the order of their callbacks, deferred destruction,
 * scene switches, the transform hierarchy and the look-up functions. Recorder and MarkerWatcher
 * write their callbacks into one shared journal, which the tests compare as an exact sequence, so
 * order matters as much as content. Destruction and scene switches take effect at the end of a
 * frame, which is why tests hold a Ref across loop.Frame and see it turn empty only afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/AutoDestroy.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Global to this file and filled from component callbacks, so the fixture empties it before each
// test. Tests clear it again to look at a later phase alone.
std::vector<std::string> journal;

// Journals each callback as "id.Callback", for example "r.Awake".
class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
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
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent on an active object; Start waits for the first
    // frame and comes just before the first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));

    journal.clear();
    // Taken before Destroy. A Ref turns empty when its target goes, whereas the raw pointers r and
    // go would dangle.
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    Destroy(go);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    EXPECT_TRUE(journal.empty());
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // An object marked for destruction still gets its Update and LateUpdate in that frame, then is
    // disabled before it is destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectAwakensOnFirstActivation) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    // Adding to an inactive object holds back even Awake, so the journal stays empty through the
    // frame.
    go->AddComponent<Recorder>();
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    go->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(SceneTest, TransformHierarchyAndFind) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->transform());
    auto* c = GameObject::Create("c", b->transform());
    // b stays at a's origin, so c lies 1 along a's forward axis. The yaw of 90 turns +z into +x,
    // and 1, 2, 3 becomes 2, 2, 3.
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetRotation(Quat::Yaw(90));
    c->transform()->SetLocalPosition({0, 0, 1});
    Vec3 p = c->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    // Transform::Find takes a path below its own object, while GameObject::Find takes a path from
    // a root or a bare name at any depth.
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(GameObject::Find("a/b/c"), c);
    EXPECT_EQ(GameObject::Find("c"), c);
    // With true the world position is kept, so x stays 2 although c has lost the parent that gave
    // it.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 2, 1e-5);
    EXPECT_EQ(a->transform()->Find("b")->childCount(), 0);
}

TEST_F(SceneTest, AsyncLoadActivatesOnlyWhenAllowed) {
    SceneManager::RegisterSceneBuilder("Next", [](Scene&) { GameObject::Create("InNext"); });
    GameObject::Create("InFirst");
    auto op = SceneManager::LoadSceneAsync("Next");
    // Set before the first frame runs; otherwise the switch could already have happened.
    op->allowSceneActivation = false;
    loop.RunFrames(10);
    EXPECT_FALSE(op->isDone);
    // Progress stands at 0.9 while activation is held back, and the old scene stays in place until
    // it is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(GameObject::Find("InFirst"), nullptr);
    op->allowSceneActivation = true;
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    EXPECT_EQ(GameObject::Find("InFirst"), nullptr);
    EXPECT_NE(GameObject::Find("InNext"), nullptr);
}

TEST_F(SceneTest, SceneSwitchDestroysAllButKeptObjects) {
    SceneManager::RegisterSceneBuilder("Other", [](Scene&) {});
    auto* kept = GameObject::Create("Kept");
    auto* keptChild = GameObject::Create("Child", kept->transform());
    auto* r = GameObject::Create("Gone")->AddComponent<Recorder>();
    // Marking the child must save its parent as well, as the look-up of "Kept/Child" confirms
    // after the switch.
    SceneManager::DontDestroyOnLoad(keptChild);  // keeps the whole root
    Ref<Recorder> gone(r);
    Ref<GameObject> k(kept);
    loop.Frame(1.0f / 60);
    journal.clear();
    SceneManager::LoadScene("Other");
    EXPECT_TRUE(gone);  // the switch waits for the end of the frame
    loop.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
    EXPECT_FALSE(gone);
    EXPECT_TRUE(k);
    EXPECT_EQ(GameObject::Find("Kept/Child"), keptChild);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledTime) {
    auto* g = GameObject::Create("Timed");
    Ref<GameObject> ref(g);
    Destroy(g, 0.5f);
    // 29 frames come to about 0.483 seconds and 31 to about 0.517, one side of the 0.5 delay and
    // then the other.
    loop.RunFrames(29);
    EXPECT_TRUE(ref);
    loop.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, AutoDestroyRemovesItsObjectAfterItsDelayFromStart) {
    loop.RunFrames(30);  // the delay counts from the component's start, not from the clock's
    auto* g = GameObject::Create("Effect");
    // Assigned after AddComponent but before the first frame, so the delay is in place when the
    // component starts.
    g->AddComponent<AutoDestroy>()->delay = 0.5f;
    Ref<GameObject> ref(g);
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
    auto* a = GameObject::Create("a");
    a->tag = "NPC";
    auto* b = GameObject::Create("b");
    b->tag = "NPC";
    // Both b and its child carry a Holder, so the look-ups in children and in parents must each
    // prefer the object they start from.
    b->AddComponent<Holder>();
    auto* c = GameObject::Create("c", b->transform());
    c->AddComponent<Holder>();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("NPC").size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Holder>().size(), 2u);
    EXPECT_EQ(b->GetComponentInChildren<Holder>(), b->GetComponent<Holder>());
    EXPECT_EQ(c->GetComponentInParent<Holder>(), c->GetComponent<Holder>());
    // Switching b off hides c as well: c is inactive in the hierarchy while its own flag remains
    // true.
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("NPC"), a);
    EXPECT_EQ(FindObjectOfType<Holder>(), nullptr);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
}

TEST_F(SceneTest, LookAtAndTranslate) {
    auto* g = GameObject::Create("g");
    g->transform()->LookAt(Vec3{1, 0, 0});
    EXPECT_NEAR(g->transform()->eulerAngles().y, 90, 1e-3);
    g->transform()->Translate({0, 0, 2});  // along its own forward, which is +x now
    EXPECT_NEAR(g->transform()->position().x, 2, 1e-5);
    // World space ignores the object's rotation, so this step adds to z and not to x.
    g->transform()->Translate({0, 0, 2}, Space::World);
    EXPECT_NEAR(g->transform()->position().z, 2, 1e-5);
    g->transform()->SetRotation(Quat::Yaw(-90));
    // Angles are reported from 0 up to 360, so a yaw of -90 reads back as 270.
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
    auto* top = GameObject::Create("top");
    auto* mid = GameObject::Create("mid", top->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    auto* other = GameObject::Create("other");
    // Asking first while nothing is there matters: a remembered "none" would show as a failure
    // once a marker is added.
    EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), nullptr);

    auto* topMarker = top->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), topMarker);
    // Held as the base type, because the look-ups below ask for Marker and must accept the
    // subclass.
    Marker* midMarker = mid->AddComponent<SpecialMarker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), midMarker);  // the nearest, through its subclass
    EXPECT_EQ(mid->GetComponent<SpecialMarker>(), midMarker);

    auto* leafMarker = leaf->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponent<Marker>(), leafMarker);
    // Only queues the component, so the checks that follow run while it still exists in memory.
    Destroy(leafMarker);
    EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);  // dying counts as gone within the frame
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), midMarker);

    Destroy(midMarker);
    loop.Frame(1.0f / 60);  // both freed
    EXPECT_EQ(mid->GetComponent<SpecialMarker>(), nullptr);
    // With mid's marker freed the search has to pass mid and reach top again, not return the
    // remembered pointer.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), topMarker);

    auto* otherMarker = other->AddComponent<Marker>();
    // Nothing is added or removed here; the answer changes only because leaf has a new parent.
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
    // The look-up also leaves a remembered result, which the next watcher on the same object must
    // not be given once the marker is gone.
    void OnDisable() override { journal.push_back(id + (GetComponent<Marker>() ? " sees" : " misses")); }
};
}  // namespace

// While an object is torn down, each component counts as gone from the moment its own turn comes, even
// for a look-up remembered a moment earlier.
TEST_F(SceneTest, LookupsDuringTeardownSeeEachComponentGoInTurn) {
    auto* g = GameObject::Create("g");
    // Components are switched off in the order they were added: this watcher still finds the
    // marker, then the marker goes, then the second watcher misses it.
    g->AddComponent<MarkerWatcher>()->id = "before";  // switched off before the marker
    g->AddComponent<Marker>();
    g->AddComponent<MarkerWatcher>()->id = "after";
    Destroy(g);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"before sees", "after misses"}));
}
