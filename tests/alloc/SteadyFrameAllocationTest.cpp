// A steady frame touches the heap not once: neither the game's step (input, the keyboard focus, the
// windows' updates) nor drawing it, where the world's draw list, the UI's draw list and its triangles
// are built from what the last frames left behind. Counted with the program's own operator new
// (AllocationCounter.h), on the real game: the lobby, and the last stage with the boss chasing.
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
#include "engine/ui/Label.h"
#include "engine/ui/ScreenRoot.h"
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
        drawAllocations = allocationCount() - before;
        const int64_t comparing = allocationCount();

        std::string shown;
        for (const engine::UIDrawCommand& c : commands) {
            if (c.runs.empty()) continue;
            for (const auto& run : c.runs) shown.append(run.text).push_back('|');
            shown += std::to_string(c.fontSize) + ' ' + std::to_string(c.rect.width) + ' ' +
                     std::to_string(c.rect.height) + '|';
        }
        sameFor = shown == lastShown ? sameFor + 1 : 0;
        lastShown = std::move(shown);
        countingAllocations = allocationCount() - comparing;
    }

    // After a frame: whether its text had stood still long enough for it to count.
    bool steady() const { return sameFor >= kSettleFrames; }
    int64_t drawAllocations = 0;      // of the last frame
    int64_t countingAllocations = 0;  // the test's own, comparing the text

private:
    engine::Ref<engine::Entity> camera;
    engine::WorldDrawList world;
    std::vector<engine::UIDrawCommand> commands;
    engine::UiBatch batch;
    std::string lastShown;
    int sameFor = 0;
};

// Two seconds let the windows finish opening; the next two are counted, the whole frame and its
// drawing apart, so a failure says which side allocated. The counting itself (the text compared above)
// falls outside both: the drawing is counted inside Render, and the whole frame less what Render made
// after its count.
void ExpectSteadyFramesAllocateNothing(scenario::ScenarioHarness& h, CountingBackend& b) {
    h.Step(120);
    int steadyFrames = 0;
    std::vector<int64_t> stepping, drawing;  // the allocations of each steady frame that made any
    for (int i = 0; i < 120; ++i) {
        const int64_t before = allocationCount();
        h.Step();
        const int64_t whole = allocationCount() - before;
        if (!b.steady()) continue;
        ++steadyFrames;
        if (b.drawAllocations > 0) drawing.push_back(b.drawAllocations);
        if (const int64_t rest = whole - b.drawAllocations - b.countingAllocations; rest > 0)
            stepping.push_back(rest);
    }
    EXPECT_GE(steadyFrames, 60) << "too few frames with the same text to tell";
    EXPECT_TRUE(drawing.empty()) << drawing.size() << " steady frames allocated in drawing, the first "
                                 << drawing.front() << " times";
    EXPECT_TRUE(stepping.empty()) << stepping.size()
                                  << " steady frames allocated in the game's step, the first "
                                  << stepping.front() << " times";
}

TEST(SteadyFrameAllocationTest, ASteadyLobbyFrameAllocatesNothing) {
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend& b = *backend;
    scenario::ScenarioHarness h(7, std::move(backend));
    h.StartGame();
    ExpectSteadyFramesAllocateNothing(h, b);
}

TEST(SteadyFrameAllocationTest, ASteadyFrameOfTheLastStageAllocatesNothingWhileTheBossChases) {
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

// A number that changes every frame (a clock, a count going up) is drawn without allocating once its
// glyphs exist: the label's runs and its layout are redone in the buffers they had. The first pass
// through the numbers brings their glyphs in; the second is counted.
TEST(SteadyFrameAllocationTest, ALabelWhoseNumberChangesEveryFrameDrawsWithoutAllocating) {
    auto backend = std::make_unique<CountingBackend>();
    CountingBackend& b = *backend;
    scenario::ScenarioHarness h(7, std::move(backend));
    h.StartGame();
    h.Step(120);
    engine::Label* label = nullptr;
    for (auto& ref : engine::ScreenRoot::list)
        if (const engine::ScreenRoot* root = ref.Get(); root && !label)
            for (engine::Widget* w : root->WidgetsInDrawOrder())
                if (auto* l = dynamic_cast<engine::Label*>(w);
                    l && !l->text.empty() && l->finalColor().a > 0) {
                    label = l;
                    break;
                }
    ASSERT_NE(label, nullptr) << "the lobby shows no label";
    label->markup = true;
    std::vector<std::string> texts;  // made first: the step's own strings are not the drawing's
    for (int i = 0; i < 60; ++i)
        texts.push_back((i % 2 ? "[ffcc00]" : "") + std::to_string(i * 37) +
                        (i % 2 ? "[-] / 999" : " / 999"));
    for (const std::string& t : texts) {
        label->text = t;
        h.Step();
    }
    std::vector<int64_t> drawing;
    for (const std::string& t : texts) {
        label->text = t;
        h.Step();
        if (b.drawAllocations > 0) drawing.push_back(b.drawAllocations);
    }
    EXPECT_TRUE(drawing.empty()) << drawing.size() << " of " << texts.size()
                                 << " frames allocated in drawing, the first " << drawing.front() << " times";
}

}  // namespace
