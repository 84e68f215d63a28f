#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Removes its object `delay` seconds after it starts; for one-shot effects that nobody else destroys.
class AutoDestroy : public Component {
public:
    float delay = 1;

    void Start() override;
};

}  // namespace engine
