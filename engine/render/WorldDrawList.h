#pragma once
#include <compare>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

class TextMesh;
class Transform;

// What the world pass draws this frame, worked out on the CPU from every enabled Renderer:
//
//   WorldDrawList list;
//   list.Build(camera.viewMatrix());
//   for (const WorldBatch& b : list.opaque) ...   // one instanced draw each
//
// Rules worth knowing before touching it:
// - Opaque shapes are grouped by mesh and look (unlit, grey, casts shadows), whatever their order in the
//   scene, so a stage of hundreds of shapes is a few dozen instanced draws; colour and emission travel
//   per instance, so they never split a batch. The depth buffer sorts them.
// - Blended things (colour alpha below 1, a material queue of 2500 or more, every TextMesh) keep the
//   Renderer order: sorting layer, order, render queue, then depth far first; only neighbours in that
//   order with the same mesh and look share a draw.
// - Every size of a shape shares its mesh; a rounded box or a capsule shares it with the shapes of
//   nearly the same proportions (see PlaceShape), so figures of different builds still batch.
// - An unknown mesh name is one error line naming the object and the name, and a magenta box.
// - Opaque shapes that have not moved for kStillFrames are batched apart from the moving ones, so the
//   renderer can keep the still office's shadow and draw only what moves into it each frame.
// - Only Renderer::running() is walked; a frame whose opaque shapes come in the same looks as the last
//   one's writes each instance straight into last frame's slot, with no sort.
struct WorldInstance {
    Mat4 model;
    Color color;
    Color emission;
};

struct WorldBatch {
    MeshKey mesh;
    bool unlit = false, grey = false, castShadows = true;
    bool moving = false;  // an opaque shape that moved in the last second; the rest is the still office
    uint32_t firstInstance = 0, instanceCount = 0;
};

struct WorldText {
    const TextMesh* text = nullptr;
    Mat4 model;  // text pixels to world
    Color color;
};

// One step of the blended part, in drawing order.
struct BlendedItem {
    bool isText = false;
    uint32_t index = 0;  // into blendedBatches or texts
};

class WorldDrawList {
public:
    // `pixelsPerUnit` (screen pixels per world unit) cuts each curved shape as finely as its size on
    // screen needs; 0 draws every shape at full detail.
    void Build(const Mat4& view, float pixelsPerUnit = 0);
    void Clear();

    std::vector<WorldInstance> instances;  // opaque batches' first, then the blended ones'
    std::vector<WorldBatch> opaque;
    std::vector<WorldBatch> blendedBatches;
    std::vector<WorldText> texts;
    std::vector<BlendedItem> blended;
    // Around every opaque shape, for fitting the shadow map; empty when there is none.
    Vec3 boundsMin, boundsMax;
    bool hasBounds = false;
    // Changes whenever a still shadow caster changes (joins, leaves, moves, is cut otherwise), so a
    // shadow map of the still ones can be kept while it stands.
    uint64_t stillCastersSignature = 0;
    static constexpr int kStillFrames = 60;  // still this long, a shape counts as part of the office

    static Mat4 WorldMatrix(const Transform& t);
    static constexpr Color kPlaceholderColor{1, 0, 1, 1};

private:
    void ClearBatches();  // all but the instances, which Build overwrites in place where it can
    struct Candidate {
        WorldBatch batch;
        WorldInstance instance;
        int layer = 0, order = 0, queue = 0;
        float depth = 0;
        bool isText = false;
        WorldText text;
    };
    // Opaque shapes in the order met: the instance (kept here only once the looks differ from last
    // frame's) and the batch each joins.
    std::vector<WorldInstance> opaqueShapes_;
    std::vector<WorldBatch> shapeBatches_;
    std::vector<Candidate> blendedCandidates_;
    std::vector<uint64_t> opaqueKeys_;  // look above, shape index below
    // Last frame's keys as met, where each of those shapes' instance went, and the batches they made:
    // the same shapes in the same looks need no sort and no second copy.
    std::vector<uint64_t> lastKeys_;
    std::vector<uint32_t> slotOf_;
    std::vector<WorldBatch> lastOpaque_;
    std::vector<uint32_t> blendedOrder_;  // candidate indices in drawing order
    std::set<std::string> reported_;      // "object|mesh" pairs already named in the log
};

}  // namespace engine
