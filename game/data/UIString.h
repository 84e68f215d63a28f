#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace game {

// Fills the user-interface label on its object with the text of `key` when it is created. The text
// keeps its language until UpdateText runs again (windows are rebuilt after a change of language).
class UIString : public engine::Component {
public:
    std::string key;

    void OnCreate() override { UpdateText(); }
    void UpdateText();
};

}  // namespace game
