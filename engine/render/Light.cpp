/*
 * Keeps a list of the Light objects alive, in order of construction, so the renderer can ask for
 * the scene's sun without a search. Both constructors add to it and the destructor removes, so
 * main() meets no dangling pointer.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/resources/Reflect.h"

namespace engine {

DESKRAID_COMPONENT(Light, Component, DESKRAID_FIELD(color), DESKRAID_FIELD(intensity),
                   DESKRAID_FIELD(shadowStrength), DESKRAID_FIELD(shadows), DESKRAID_FIELD(skyColor),
                   DESKRAID_FIELD(groundColor))

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light::Light() {
    Lights().push_back(this);
}
// Fields are copied by hand: one added to the class but not here would keep its default in copies.
Light::Light(const Light& o)
    : Component(o),
      color(o.color),
      intensity(o.intensity),
      shadowStrength(o.shadowStrength),
      shadows(o.shadows),
      skyColor(o.skyColor),
      groundColor(o.groundColor) {
    Lights().push_back(this);
}
Light::~Light() {
    std::erase(Lights(), this);
}

Light* Light::main() {
    for (Light* l : Lights())
        if (l->IsRunning()) return l;
    return nullptr;
}

}  // namespace engine
