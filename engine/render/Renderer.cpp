#include "engine/render/Renderer.h"

#include "engine/resources/Reflect.h"

namespace engine {

DESKRAID_COMPONENT(Renderer, Component, DESKRAID_FIELD(sortingLayerName), DESKRAID_FIELD(sortingOrder),
                   DESKRAID_FIELD(visible))
DESKRAID_COMPONENT(TextMesh, Renderer, DESKRAID_FIELD(text), DESKRAID_FIELD(fontSize), DESKRAID_FIELD(color))

}  // namespace engine
