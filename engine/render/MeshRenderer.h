#pragma once
#include <string>

#include <cstdint>

#include "engine/core/Vec3.h"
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
        // The last detail the draw list cut it at, and that key's index.
        int32_t detail = 0;
        uint32_t detailIndex = 0;
        // Frames its world placement has stood still, as the draw list counts them.
        uint64_t lastStamp = 0;
        int stillFrames = 0;
    };
    const Placement& placement() const;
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
    // MeshKeyIndex of the placed key at this detail, looked up again only when the detail changed.
    uint32_t DetailIndex(const MeshKey& detailed) const {
        if (detailed.detail != placement_.detail) {
            placement_.detail = detailed.detail;
            placement_.detailIndex = MeshKeyIndex(detailed);
        }
        return placement_.detail == 0 ? placement_.meshIndex : placement_.detailIndex;
    }

private:
    mutable Placement placement_;
    mutable std::string placedMesh_;
    mutable Vec3 placedSize_;
    mutable float placedRadius_ = 0;
};

}  // namespace engine
