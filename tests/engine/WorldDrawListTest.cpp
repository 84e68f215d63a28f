#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldDrawList.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// The draw list keeps the renderers that can draw and last frame's instance slots from frame to frame;
// these cases change a shape between two lists and read the second one back, with no window.
class WorldDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        RegisterEngineComponents();
    }
    void TearDown() override {
        SceneManager::Reset();
        FrameLoop::ResetWorld();
    }

    MeshRenderer* Box(const std::string& name, float red, Transform* parent = nullptr) {
        Entity* g = Entity::Create(name, parent);
        g->transform()->SetLocalPosition({red * 10, 0, 0});
        auto* m = g->AddComponent<MeshRenderer>();
        m->color = {red, 0.5f, 0.5f, 1};
        return m;
    }

    // Each opaque shape as "mesh:red", batch by batch, checking that the batches tile the instances.
    std::vector<std::string> Drawn() {
        list.Build(Mat4::Identity());
        std::vector<std::string> out;
        uint32_t covered = 0;
        for (const WorldBatch& b : list.opaque) {
            for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
                out.push_back(std::to_string(static_cast<int>(b.mesh.shape)) + ":" +
                              std::to_string(static_cast<int>(list.instances[i].color.r * 10 + 0.5f)));
            covered += b.instanceCount;
        }
        EXPECT_EQ(covered, list.instances.size());
        return out;
    }

    WorldDrawList list;
};

const std::string kBox = std::to_string(static_cast<int>(MeshShape::Box));
const std::string kSphere = std::to_string(static_cast<int>(MeshShape::Sphere));

// However a renderer stops drawing, it is gone from the next list, and when it starts again it takes
// its old place among the others, as if it had never left.
TEST_F(WorldDrawListTest, ARendererThatStopsAndStartsAgainKeepsItsPlace) {
    struct Case {
        const char* how;
        std::function<void(MeshRenderer*, bool on)> set;
    };
    const Case cases[] = {
        {"enabled", [](MeshRenderer* m, bool on) { m->SetEnabled(on); }},
        {"visible", [](MeshRenderer* m, bool on) { m->visible = on; }},
        {"object active", [](MeshRenderer* m, bool on) { m->entity()->SetActive(on); }},
        {"parent active",
         [](MeshRenderer* m, bool on) { m->transform()->parent()->entity()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Entity* holder = Entity::Create("Holder");
        Box("A", 0.1f);
        MeshRenderer* b = Box("B", 0.2f, holder->transform());
        Box("C", 0.3f);
        const std::vector<std::string> all{kBox + ":1", kBox + ":2", kBox + ":3"};
        EXPECT_EQ(Drawn(), all);
        EXPECT_EQ(Drawn(), all);
        c.set(b, false);
        EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":1", kBox + ":3"}));
        Box("D", 0.4f);
        c.set(b, true);
        EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":1", kBox + ":2", kBox + ":3", kBox + ":4"}));
        SceneManager::Reset();
        FrameLoop::ResetWorld();
        RegisterEngineComponents();
    }
}

// A destroyed renderer is left out of the frame it was destroyed in, and its object's removal at the end
// of the frame leaves the list whole.
TEST_F(WorldDrawListTest, ADestroyedRendererIsLeftOutAtOnce) {
    Box("A", 0.1f);
    MeshRenderer* b = Box("B", 0.2f);
    Box("C", 0.3f);
    EXPECT_EQ(Drawn().size(), 3u);
    Destroy(b);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":1", kBox + ":3"}));
    SceneManager::EndOfFrame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":1", kBox + ":3"}));
}

// A still shape whose colour, place or mesh changes shows the change in the very next list, though the
// list reuses last frame's slots while the looks stand; fewer or more shapes come out whole.
TEST_F(WorldDrawListTest, AStillShapeChangedShowsInTheNextList) {
    MeshRenderer* a = Box("A", 0.1f);
    MeshRenderer* b = Box("B", 0.2f);
    MeshRenderer* c = Box("C", 0.3f);
    for (int frame = 0; frame < 3; ++frame) Drawn();

    b->color.r = 0.7f;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":1", kBox + ":7", kBox + ":3"}));

    c->transform()->SetLocalPosition({5, 5, 5});
    Drawn();
    EXPECT_FLOAT_EQ(list.instances[2].model.at(1, 3), 5);

    a->mesh = "Sphere";
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":7", kBox + ":3", kSphere + ":1"}));
    a->color.r = 0.9f;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":7", kBox + ":3", kSphere + ":9"}));

    c->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":7", kSphere + ":9"}));
    Box("D", 0.4f);
    c->SetEnabled(true);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":7", kBox + ":3", kBox + ":4", kSphere + ":9"}));

    list.Clear();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{kBox + ":7", kBox + ":3", kBox + ":4", kSphere + ":9"}));
}

}  // namespace
