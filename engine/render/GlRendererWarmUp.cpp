#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/render/GlRenderer.h"

namespace engine {

// The software rasteriser compiles a shader for each combination of program and state the first time
// it draws with it: some 130 ms of the main thread in the first office frame when its shader cache is
// empty (a first start, a new driver). While the title shows no world, each frame from the third on
// runs the world's own passes over a small list of its own, one kind of shape more each time, so each
// frame compiles a piece. Every instance has a zero matrix: its triangles cover no pixel, so the
// picture and the counts of the frame stay as they were; the still shadow is drawn again for the real
// office.
void GlRenderer::WarmUpStep() {
    constexpr int kFirstFrame = 3;  // the title's first frames are its start-up; leave them alone
    constexpr int kSteps = 5;
    if (warmUpStepsDone_ >= kSteps || ++framesWithoutWorld_ < kFirstFrame) return;
    const int step = warmUpStepsDone_++;

    WorldDrawList warm;
    WorldInstance nothing{Mat4{}, Color::white(), Color{0, 0, 0, 0}};
    std::fill(std::begin(nothing.model.m), std::end(nothing.model.m), 0.0f);
    auto add = [&](std::vector<WorldBatch>& to, MeshShape shape, bool moving) {
        WorldBatch& b = to.emplace_back();
        b.mesh.shape = shape;
        b.mesh.detail = shape == MeshShape::Box ? 0 : 4;
        b.moving = moving;
        b.firstInstance = static_cast<uint32_t>(warm.instances.size());
        b.instanceCount = 1;
        warm.instances.push_back(nothing);
    };
    // 0: the lit pass; 1: the depth pass before it; 2: the still office's shadow; 3: the moving
    // shapes' shadow over a copy of it; 4: the blended shapes.
    add(warm.opaque, step == 0 ? MeshShape::Sphere : MeshShape::Box, step == 3);
    if (step == 4) {
        add(warm.blendedBatches, MeshShape::Box, false);
        warm.blended.push_back({false, 0});
    }
    warm.hasBounds = step == 2 || step == 3;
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
