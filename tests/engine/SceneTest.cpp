#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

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
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));

    journal.clear();
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    Destroy(go);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    EXPECT_TRUE(journal.empty());
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectAwakensOnFirstActivation) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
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
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetRotation(Quat::Yaw(90));
    c->transform()->SetLocalPosition({0, 0, 1});
    Vec3 p = c->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(GameObject::Find("a/b/c"), c);
    EXPECT_EQ(GameObject::Find("c"), c);
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 2, 1e-5);
    EXPECT_EQ(a->transform()->Find("b")->childCount(), 0);
}

}  // namespace
