#pragma once
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace game {

// What the traps share: the first boss contact switches the trap's own box volume off (so it acts once),
// plays `clip` at once and removes the trap `destroyDelay` seconds later. Other contacts do nothing.
void SpringTrap(engine::Component& trap, engine::Ref<engine::Animation>& ani, const engine::Collider* other,
                std::string_view clip, float destroyDelay);

}  // namespace game
