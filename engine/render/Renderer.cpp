/*
 * Keeps two lists of live renderers, those constructed and those running, and works out layer
 * indices and the world placement of meshes. Register gives a renderer a rising sequence number
 * and RunningChanged sorts by it, so both lists share one order. A mesh is placed in two cached
 * steps: placement() derives shape and scale from the fields, then PlacedInWorld adds the world
 * matrix, bounds and hash for one stamp. The macros at the end declare the components' fields.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScalarMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<Renderer*>& RunningRenderers() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t lastSequence = 0;
}  // namespace

void Renderer::Register() {
    sequence_ = ++lastSequence;
    Renderers().push_back(this);
}
Renderer::~Renderer() {
    // A renderer still listed must leave first, or the running list would keep a dangling pointer.
    if (listedRunning_) RunningChanged(false);
    std::erase(Renderers(), this);
}
const std::vector<Renderer*>& Renderer::all() {
    return Renderers();
}
const std::vector<Renderer*>& Renderer::running() {
    return RunningRenderers();
}

void Renderer::RunningChanged(bool running) {
    if (running == listedRunning_) return;
    listedRunning_ = running;
    if (running) placedOn_ = transform();
    auto& list = RunningRenderers();
    // all() is in sequence order, so keeping this one sorted by sequence keeps the same order.
    const auto at = std::lower_bound(list.begin(), list.end(), sequence_,
                                     [](const Renderer* r, uint64_t s) { return r->sequence_ < s; });
    // With 2, 5 and 9 running, starting 7 finds the place of 9 and goes in before it; stopping 7
    // finds 7 itself.
    if (running)
        list.insert(at, this);
    else if (at != list.end() && *at == this)
        list.erase(at);
}

int Renderer::SortingLayerIndex(std::string_view name) {
    int fallback = 0;
    for (size_t i = 0; i < sortingLayers.size(); ++i) {
        if (sortingLayers[i] == name) return static_cast<int>(i);
        if (sortingLayers[i] == "Default") fallback = static_cast<int>(i);
    }
    // With the initial layers, "Foreground" gives 2 and an unlisted name gives 1, the place of
    // "Default".
    return fallback;
}

int Renderer::sortingLayerIndex() const {
    const auto at = static_cast<size_t>(layerIndex_);
    if (layerIndex_ >= 0 && at < sortingLayers.size() && sortingLayers[at] == sortingLayerName)
        return layerIndex_;
    const int index = SortingLayerIndex(sortingLayerName);
    // A name that fell back is remembered as -1, so it is looked up at each call and found once
    // its layer is added. The list needs at least one entry here.
    layerIndex_ = sortingLayers[static_cast<size_t>(index)] == sortingLayerName ? index : -1;
    return index;
}

const MeshRenderer::Placement& MeshRenderer::placement() const {
    if (!placement_.valid || placedMesh_ != mesh || placedSize_ != size || placedRadius_ != radius) {
        placedMesh_ = mesh;
        placedSize_ = size;
        placedRadius_ = radius;
        placement_ = {};
        placement_.valid = true;
        const auto shape = MeshShapeFromName(mesh);
        placement_.known = shape.has_value();
        // An unknown name is placed as a box, with `known` false to tell it apart.
        placement_.placed = PlaceShape(shape.value_or(MeshShape::Box), size, radius);
        placement_.meshIndex = MeshKeyIndex(placement_.placed.key);
    }
    return placement_;
}

const MeshRenderer::Placement& MeshRenderer::PlacedInWorld(uint64_t stamp) const {
    const Placement& p = placement();
    // A stamp of 0 forces the work. `p` and `w` are the same record, so what is written through
    // `w` shows in the `p` returned.
    if (p.modelStamp == stamp && stamp != 0) return p;
    Placement& w = placement_;
    const Mat4& world = placedTransform()->worldMatrix();
    const Vec3 s = p.placed.scale;
    w.model = world;
    for (int row = 0; row < 4; ++row) {  // world * Scale(s), without the multiply
        w.model.at(row, 0) *= s.x;
        w.model.at(row, 1) *= s.y;
        w.model.at(row, 2) *= s.z;
    }
    // Absolute values turn a rotated box into an axis-aligned one: half extents of 0.5, stretched
    // by 2 along x and turned 90 degrees about z, reach 0.5 along x and 1 along y.
    const Vec3 half = MeshHalfExtents(p.placed.key);
    const Vec3 c = w.model.Column(3);
    float e[3];
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(w.model.at(row, 0)) * half.x + std::fabs(w.model.at(row, 1)) * half.y +
                 std::fabs(w.model.at(row, 2)) * half.z;
    w.boundsMin = c - Vec3{e[0], e[1], e[2]};
    w.boundsMax = c + Vec3{e[0], e[1], e[2]};
    uint64_t h = 0xCBF29CE484222325ull;
    for (const float f : w.model.m) h = (h ^ math::FloatBits(f)) * 0x100000001B3ull;
    w.modelHash = h;
    w.modelStamp = stamp;
    return p;
}

DESKRAID_COMPONENT(Renderer, Component, DESKRAID_FIELD(sortingLayerName), DESKRAID_FIELD(sortingOrder),
                   DESKRAID_FIELD(visible))
DESKRAID_COMPONENT(TextMesh, Renderer, DESKRAID_FIELD(text), DESKRAID_FIELD(fontSize), DESKRAID_FIELD(color),
                   DESKRAID_FIELD(font), DESKRAID_FIELD(worldUnitsPerPixel))
// No figure or piece of furniture is a kilometre across; a larger size is a typing slip.
DESKRAID_COMPONENT(MeshRenderer, Renderer, DESKRAID_FIELD(mesh), DESKRAID_FIELD_WITHIN(size, 1000.0f),
                   DESKRAID_FIELD_WITHIN(radius, 1000.0f), DESKRAID_FIELD(color), DESKRAID_FIELD(emission),
                   DESKRAID_FIELD(unlit), DESKRAID_FIELD(castShadows))

}  // namespace engine
