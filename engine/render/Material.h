#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// What a renderer draws with. Renderers share one material until a caller asks for its own copy.
// The colour multiplies a MeshRenderer's own colour (so a fade through the material's alpha works on
// any shape), the emission adds to it, and unlit draws it flat; a render queue of 2500 or more is
// drawn blended, after the opaque ones.
struct Material {
    static constexpr int kTransparentQueue = 2500;
    std::string name = "Default";
    Color color = Color::white();
    Color emission{0, 0, 0, 0};
    bool unlit = false;
    int renderQueue = 2000;
    bool grey = false;  // drawn desaturated (disabled look)
};

}  // namespace engine
