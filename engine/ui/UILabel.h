#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A text on the user interface. The text may carry colour mark-up: "[RRGGBB]" opens a colour and
// "[-]" closes it.
class UILabel : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 24;
    std::string font;  // font resource name; empty = the default UI font
    int width = 200, height = 30;
    int depth = 0;
};

}  // namespace engine
