#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace game {

// Fills the text mesh on its object with the text of `key` when it is created.
class MeshString : public engine::Component {
public:
    std::string key;

    void OnCreate() override { UpdateText(); }
    void UpdateText();
};

}  // namespace game
