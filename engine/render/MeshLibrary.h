#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"

namespace engine {

// The built-in procedural shapes that MeshRenderer draws, as plain triangle lists:
//
//   MeshData box = BuildShape(MeshShape::Box);             // unit shape, scaled by the model matrix
//   MeshData rb = BuildShape(MeshShape::RoundedBox, {1.2f, 0.1f, 0.6f}, 0.03f);  // built at its size
//
// Every shape is centred on the origin and spans one unit on each axis it uses (see MeshRenderer for the
// conventions). Two shapes cannot be scaled without distorting their curves, a rounded box's corners and
// a capsule's caps; they are built at their real size instead (ShapeKeepsSize), and the renderer keeps
// one mesh per size. Winding is not relied on: the renderer draws both sides and lights the side facing
// the camera.
enum class MeshShape { Box, RoundedBox, Cylinder, Capsule, Sphere, Cone, Wedge, Quad, Disc };

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin, boundsMax;
};

std::optional<MeshShape> MeshShapeFromName(std::string_view name);
std::string_view MeshShapeName(MeshShape shape);
bool ShapeKeepsSize(MeshShape shape);

// `size` and `radius` matter only to the shapes built at their size; a radius of 0 means a fifth of the
// smallest side.
MeshData BuildShape(MeshShape shape, Vec3 size = Vec3::one(), float radius = 0);

}  // namespace engine
