#pragma once
#include "engine/scene/Component.h"

namespace game {

// The office's walls: a thrown projectile that misses everyone disappears when it reaches them.
class OfficeFSM : public engine::Component {
public:
    void OnOverlapBegin(engine::Collider* other) override;
};

}  // namespace game
