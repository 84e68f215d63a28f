#include "engine/render/Renderer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/resources/Reflect.h"

namespace engine {

DESKRAID_COMPONENT(Renderer, Component, DESKRAID_FIELD(sortingLayerName), DESKRAID_FIELD(sortingOrder),
                   DESKRAID_FIELD(visible))
DESKRAID_COMPONENT(TextMesh, Renderer, DESKRAID_FIELD(text), DESKRAID_FIELD(fontSize), DESKRAID_FIELD(color))
DESKRAID_COMPONENT(MeshRenderer, Renderer, DESKRAID_FIELD(mesh), DESKRAID_FIELD(size), DESKRAID_FIELD(radius),
                   DESKRAID_FIELD(color), DESKRAID_FIELD(emission), DESKRAID_FIELD(unlit), DESKRAID_FIELD(castShadows))

}  // namespace engine
