// Drawing a steady frame touches the heap not once: the world's draw list, the UI's draw list and its
// triangles are built from what the last frames left behind. Counted with the program's own operator
// new (AllocationCounter.h), on the real game: the lobby, and the last stage with the boss chasing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiTessellator.h"
#include "engine/render/WorldDrawList.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/profile/UserInfo.h"
#include "harness/AllocationCounter.h"
#include "harness/ScenarioHarness.h"

namespace {

// Builds what the GL renderer builds on the CPU each frame, draws nothing, and counts the allocations of
// that building. Text that changed (a clock ticking, a notice popping in at a growing size) is laid out
// anew, and a label that stopped growing is laid out once more at its exact size a few frames later; so
// a frame counts as steady once the text, its sizes and boxes have stood still for kSettleFrames.
class CountingBackend : public engine::RenderBackend {
public:
    static constexpr int kSettleFrames = 10;

    void Render() override {
        const int64_t before = allocationCount();
        if (!camera) camera = engine::Entity::FindTagged(engine::Camera::kMainCameraTag);
        if (engine::Entity* cam = camera.Get())
            world.Build(engine::Mat4::View(cam->transform()->position(), cam->transform()->rotation()));
        CollectUI(commands);
        batch.Clear();
        engine::BuildUiBatch(commands, batch);
        const int64_t made = allocationCount() - before;

        std::string shown;
        for (const engine::UIDrawCommand& c : commands) {
            if (c.runs.empty()) continue;
            for (const auto& run : c.runs) shown.append(run.text).push_back('|');
            shown += std::to_string(c.fontSize) + ' ' + std::to_string(c.rect.width) + ' ' +
                     std::to_string(c.rect.height) + '|';
        }
        sameFor = shown == lastShown ? sameFor + 1 : 0;
        if (counting && sameFor >= kSettleFrames) {
            ++steadyFrames;
            if (made > 0) allocatingFrames.push_back(made);
        }
        lastShown = std::move(shown);
    }

    bool counting = false;
    int steadyFrames = 0;
    std::vector<int64_t> allocatingFrames;  // the allocations of each steady frame that made any

private:
    engine::Ref<engine::Entity> camera;
    engine::WorldDrawList world;
    std::vector<engine::UIDrawCommand> commands;
    engine::UiBatch batch;
    std::string lastShown;
    int sameFor = 0;
};

// Two seconds let the windows finish opening; the next two are counted.
void ExpectSteadyFramesAllocateNothing(scenario::ScenarioHarness& h, CountingBackend& b) {
    h.Step(120);
    b.counting = true;
    h.Step(120);
    EXPECT_GE(b.steadyFrames, 60) << "too few frames with the same text to tell";
    EXPECT_TRUE(b.allocatingFrames.empty())
        << b.allocatingFrames.size() << " steady frames allocated, the first " << b.allocatingFrames.front()
        << " times";
}

TEST(SteadyFrameAllocationTest, TheLobbyDrawsWithoutAllocating) {
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend& b = *backend;
    scenario::ScenarioHarness h(7, std::move(backend));
    h.StartGame();
    ExpectSteadyFramesAllocateNothing(h, b);
}

TEST(SteadyFrameAllocationTest, TheLastStageDrawsWithoutAllocatingWhileTheBossChases) {
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend& b = *backend;
    scenario::ScenarioHarness h(7, std::move(backend));
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 11;
        info.Review = game::eReview::S;
    });
    ASSERT_TRUE(h.StartCountDown());
    h.PressAttack();  // up from the desk: the boss gives chase, the office moves
    ExpectSteadyFramesAllocateNothing(h, b);
}

}  // namespace
