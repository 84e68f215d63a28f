#include "engine/render/Renderer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {
std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

void Renderer::Register() {
    Renderers().push_back(this);
}
Renderer::~Renderer() {
    std::erase(Renderers(), this);
}
const std::vector<Renderer*>& Renderer::all() {
    return Renderers();
}

int Renderer::SortingLayerIndex(std::string_view name) {
    int fallback = 0;
    for (size_t i = 0; i < sortingLayers.size(); ++i) {
        if (sortingLayers[i] == name) return static_cast<int>(i);
        if (sortingLayers[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

int Renderer::sortingLayerIndex() const {
    const auto at = static_cast<size_t>(layerIndex_);
    if (layerIndex_ >= 0 && at < sortingLayers.size() && sortingLayers[at] == sortingLayerName)
        return layerIndex_;
    const int index = SortingLayerIndex(sortingLayerName);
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
        placement_.placed = PlaceShape(shape.value_or(MeshShape::Box), size, radius);
        placement_.meshIndex = MeshKeyIndex(placement_.placed.key);
    }
    return placement_;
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
