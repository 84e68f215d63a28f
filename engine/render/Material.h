#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// What a renderer draws with. Renderers share one material until a caller asks for its own copy.
struct Material {
    std::string name = "Default";
    Color color = Color::white();
    int renderQueue = 2000;
    bool grey = false;  // drawn desaturated (disabled look)
};

}  // namespace engine
