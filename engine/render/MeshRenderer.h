#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Vec3.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"

namespace engine {

// A procedural shape from the built-in library, so content composes its models from prefab JSON:
//
//   { "type": "MeshRenderer", "mesh": "RoundedBox", "size": [1.2, 0.1, 0.6], "color": "#8A6A4F" }
//
// Shapes are centred on the object's origin and span `size` (full extents, on top of the transform's
// scale). Round shapes (cylinder, capsule, cone) stand along local +y; a quad and a disc lie in the local
// x-y plane facing -z, towards the camera; a wedge's slope falls from its top at -z to its foot at +z.
// Colour alpha below 1 draws it transparent (after the opaque ones); `emission` is added unlit; `unlit`
// draws the flat colour without light or shadow.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() { kind_ = Kind::Mesh; }

    // Box, RoundedBox, Cylinder, Capsule, Sphere, Cone, Wedge, Quad, Disc
    std::string mesh = "Box";
    Vec3 size{1, 1, 1};
    float radius = 0;  // corner radius of a RoundedBox; 0 = a fifth of its smallest side
    Color color = Color::white();
    Color emission{0, 0, 0, 0};
    bool unlit = false;
    bool castShadows = true;

    // What mesh, size and radius come to, worked out again only when one of them changed. An unknown
    // mesh name places a box; `reported` is the draw list's, so it names the mistake once.
    struct Placement {
        bool valid = false, known = false;
        PlacedShape placed;
        uint32_t meshIndex = 0;  // MeshKeyIndex(placed.key)
        bool reported = false;
        // The key the draw list last cut it at, that key's index, and what it was worked out for: the
        // world stamp and the pixels per unit.
        MeshKey detailKey;
        uint32_t detailIndex = 0;
        uint64_t detailStamp = 0;
        float detailPixels = 0;
        // Frames its world placement has stood still, as the draw list counts them.
        uint64_t lastStamp = 0;
        int stillFrames = 0;
        // The draw list's record of the shape in the world, kept while the world stamp stands: the
        // model matrix (world times the placed scale), the box around it and a hash of its bits.
        uint64_t modelStamp = 0;
        Mat4 model;
        Vec3 boundsMin, boundsMax;
        uint64_t modelHash = 0;
    };
    const Placement& placement() const;
    // The shape's record in the world for the transform's world stamp `stamp`, worked out again only
    // when the stamp or the placement moved.
    const Placement& PlacedInWorld(uint64_t stamp) const;
    // What the last of those two calls gave, unchecked.
    const Placement& lastPlacement() const { return placement_; }
    void MarkReported() const { placement_.reported = true; }
    // Counts a frame seen by the draw list; the frames the placement has stood still so far.
    int StillFrames(uint64_t worldStamp) const {
        if (worldStamp != placement_.lastStamp) {
            placement_.lastStamp = worldStamp;
            placement_.stillFrames = 0;
        } else if (placement_.stillFrames < 1 << 30) {
            ++placement_.stillFrames;
        }
        return placement_.stillFrames;
    }
    // The placed key cut for its size on screen (`model` spans it, `pixelsPerUnit` > 0) and that key's
    // MeshKeyIndex; worked out again only when the placement moved or the pixels per unit changed.
    const MeshKey& DetailedKey(const Mat4& model, uint64_t worldStamp, float pixelsPerUnit,
                               uint32_t& index) const {
        Placement& p = placement_;
        if (p.detailStamp == 0 || worldStamp != p.detailStamp || pixelsPerUnit != p.detailPixels) {
            auto length = [&](int col) {
                return Vec3{model.at(0, col), model.at(1, col), model.at(2, col)}.magnitude() * pixelsPerUnit;
            };
            const MeshKey key = WithDetail(p.placed.key, {length(0), length(1), length(2)});
            if (p.detailStamp == 0 || key != p.detailKey) {
                p.detailKey = key;
                p.detailIndex = key.detail == 0 ? p.meshIndex : MeshKeyIndex(key);
            }
            p.detailStamp = worldStamp;
            p.detailPixels = pixelsPerUnit;
        }
        index = p.detailIndex;
        return p.detailKey;
    }

private:
    mutable Placement placement_;
    mutable std::string placedMesh_;
    mutable Vec3 placedSize_;
    mutable float placedRadius_ = 0;
};

}  // namespace engine
