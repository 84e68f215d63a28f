#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/render/GlRenderer.h"

namespace engine {

// The software rasteriser compiles a shader for each combination of program, state and the values of
// the uniforms it branches on (unlit, grey, shadowed) the first time it draws with it, on the main
// thread, when its shader cache is empty (a first start, a new driver): over 100 ms for the first, tens
// of milliseconds for each after it; the first office frame took 300 ms and more. While the title shows no
// world, each frame from the third on runs the world's own passes over a list of its own, one new combination
// a frame, under the default sun so that they are the shadowed ones the office uses. Every instance has a
// zero matrix: its triangles cover no pixel, so the picture and the counts of the frame stay as they were;
// the still shadow is drawn again for the real office.
void GlRenderer::WarmUpStep() {
    constexpr int kFirstFrame = 3;  // the title's first frames are its start-up; leave them alone
    struct Step {
        bool caster = true;  // a plain shape that casts, so the frame has a shadow
        bool moving = false, unlit = false, grey = false, blended = false;
    };
    // The depth pass and the unlit one (quick to compile); the still shadow and the lit pass (the
    // longest); the moving shapes' shadow over a copy of the still one; the lit pass's other
    // combinations; the blended shapes.
    static constexpr Step kSteps[] = {{.caster = false, .unlit = true},
                                      {},
                                      {.moving = true},
                                      {.grey = true},
                                      {.unlit = true, .grey = true},
                                      {.blended = true}};
    constexpr int kStepCount = static_cast<int>(std::size(kSteps));
    if (warmUpStepsDone_ >= kStepCount || ++framesWithoutWorld_ < kFirstFrame) return;
    const Step& step = kSteps[warmUpStepsDone_++];

    WorldDrawList warm;
    WorldInstance nothing{Mat4{}, Color::white(), Color{0, 0, 0, 0}};
    std::fill(std::begin(nothing.model.m), std::end(nothing.model.m), 0.0f);
    auto add = [&](std::vector<WorldBatch>& to) -> WorldBatch& {
        WorldBatch& b = to.emplace_back();
        b.mesh.shape = MeshShape::Box;
        b.firstInstance = static_cast<uint32_t>(warm.instances.size());
        b.instanceCount = 1;
        warm.instances.push_back(nothing);
        return b;
    };
    if (step.caster) add(warm.opaque).moving = step.moving;
    if (step.unlit || step.grey) {
        WorldBatch& b = add(warm.opaque);
        b.unlit = step.unlit;
        b.grey = step.grey;
    }
    if (step.blended) {
        add(warm.blendedBatches);
        warm.blended.push_back({false, 0});
    }
    warm.hasBounds = true;
    warm.boundsMax = Vec3{1, 1, 1};

    const RenderStats stats = RenderStats::Frame();
    std::swap(world_, warm);
    view_ = viewProj_ = Mat4{};
    BuildWorldText();
    DrawWorld();
    std::swap(world_, warm);
    BuildWorldText();
    stillShadowValid_ = false;
    RenderStats::Frame() = stats;
}

}  // namespace engine
