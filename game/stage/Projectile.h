#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

// The boss's thrower. A throw flies from the boss's head toward where the player's head was at the
// moment of the throw, at twice the given speed, and is never steered afterwards; the player's or the
// office's volume ends it.
class Projectile : public engine::Component {
public:
    static constexpr std::string_view HeadNode =
        "@Position/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";
    static constexpr std::string_view PlayerHeadNode =
        "PlayerModel/@Position/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";

    // Resource path of the thrown thing's template (with a Body), e.g. "Prefab/Skill/Projectile".
    std::string objProjectile;
    engine::Ref<engine::Transform> strTr;  // where the last throw started
    engine::Ref<engine::Transform> endTr;  // what the last throw aimed at

    // Throws from start's head toward target's head; the copy, or null when nothing could be thrown. A
    // model without the head node throws from (or at) the object itself.
    engine::Entity* FireProjectile(engine::Transform* target, engine::Transform* start, float speed);
};

}  // namespace game
