#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"

namespace engine {

// The built-in procedural shapes that MeshRenderer draws, as plain triangle lists:
//
//   PlacedShape p = PlaceShape(MeshShape::RoundedBox, {1.2f, 0.1f, 0.6f}, 0.03f);
//   MeshData mesh = BuildShape(p.key);        // one mesh per key, shared by every shape that has it
//   Mat4 model = world * Mat4::Scale(p.scale);
//
// Every mesh is centred on the origin and spans one unit on each axis it uses (see MeshRenderer for the
// conventions), so one mesh serves every size. Two shapes would distort their curves under a non-uniform
// scale, a rounded box's corners and a capsule's caps, so their key carries the proportions: a rounded
// box its corner radius as a share of each side, a capsule its height in diameters, both rounded to a
// coarse step so that furniture and figures of nearly the same build share one mesh (and one draw). The
// leftover error of the rounding is a few per cent of a corner or a cap, and the overall size is exact.
// Winding is not relied on: the renderer draws both sides and lights the side facing the camera.
enum class MeshShape { Box, RoundedBox, Cylinder, Capsule, Sphere, Cone, Wedge, Quad, Disc };

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

// Which mesh: the shape and, for the two shapes with proportions, those proportions in thousandths;
// `detail` is how finely curves are cut (segments around a round shape, segments across a rounded
// edge: 1 is one flat cut, 2, 4 or 6 curve it), 0 for the detail a shape has when its size on screen is
// not known (20 around, 6 across).
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    int32_t a = 0, b = 0, c = 0;
    int32_t detail = 0;
    auto operator<=>(const MeshKey&) const = default;
};

struct PlacedShape {
    MeshKey key;
    Vec3 scale;  // mesh units to the shape's size
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin, boundsMax;
};

std::optional<MeshShape> MeshShapeFromName(std::string_view name);
std::string_view MeshShapeName(MeshShape shape);

// A radius of 0 means a fifth of the smallest side; only a rounded box has one.
PlacedShape PlaceShape(MeshShape shape, Vec3 size, float radius = 0);
MeshData BuildShape(const MeshKey& key);
MeshData BuildShape(MeshShape shape, Vec3 size = Vec3::one(), float radius = 0);  // PlaceShape's key
// Half the mesh's extent on each axis, before the placement's scale.
Vec3 MeshHalfExtents(const MeshKey& key);
// The key cut as finely as a shape of this size on screen needs (its extent along each local axis, in
// pixels): curves keep within a pixel of the true shape (up to several hundred pixels across), so a
// small sphere or capsule is a few dozen triangles rather than hundreds. Shapes without curves keep
// their key.
MeshKey WithDetail(const MeshKey& key, const Vec3& extentPx);
// The key cut for a shadow map in which the shape spans `extentTexels`, but never finer than `key`
// already is (the screen's cut): a shadow needs only its outline within a couple of texels.
MeshKey ShadowDetail(const MeshKey& key, const Vec3& extentTexels);
// What may lay a shape's depth ahead of its lit pass: nowhere in front of the shape's surface, and
// covering most of it. A rounded box gets three boxes inside it (its middle stretched to each pair of
// faces, a little short of them so the surface always passes a less-or-equal test), a few dozen
// triangles instead of hundreds; any other shape is its own mesh.
MeshData DepthStandIn(const MeshKey& key);
// A small number for each mesh key, handed out in the order keys are first asked for and never reused:
// what the draw list sorts on instead of the key.
uint32_t MeshKeyIndex(const MeshKey& key);

}  // namespace engine
