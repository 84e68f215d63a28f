/*
 * Throws a copy of a template from one model's head toward another's. FireProjectile finds both
 * head nodes, fixes the direction, spawns the copy at the start node and gives its Body a single
 * push. After that nothing here touches the copy, and the caller gets it back.
 */
#include "game/stage/Projectile.h"

#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace game {

DESKRAID_COMPONENT(Projectile, engine::Component, DESKRAID_FIELD(objProjectile))

namespace {

// Falls back to the object itself, so a model with other bone names still throws, though from its
// origin instead of the head.
engine::Transform* NodeOr(engine::Transform* owner, std::string_view path, std::string_view who) {
    if (engine::Transform* node = owner->Find(path)) return node;
    engine::Log::Warning("Projectile: {} has no node {}; its own position is used", who, path);
    return owner;
}

}  // namespace

engine::Entity* Projectile::FireProjectile(engine::Transform* target, engine::Transform* start, float speed) {
    if (!target || !start) return nullptr;
    strTr = NodeOr(start, HeadNode, start->entity()->name);
    endTr = NodeOr(target, PlayerHeadNode, target->entity()->name);

    // Aimed once: the throw goes where the head was, not where it will be.
    const engine::Vec3 from = strTr->position();
    engine::Vec3 dir = endTr->position() - from;
    // When both points coincide there is no direction to normalize; the zero vector means no push
    // instead of a division by zero.
    dir = dir.magnitude() > 0 ? dir.normalized() : engine::Vec3::zero();

    if (objProjectile.empty()) {
        engine::Log::Error("Projectile on {}: no template set in objProjectile; nothing is thrown", name());
        return nullptr;
    }
    const engine::Prefab* prefab = engine::Assets::Load(objProjectile);
    if (!prefab) return nullptr;  // the loader has named the missing template
    engine::Entity* copy = engine::Spawn(*prefab, from, strTr->rotation());
    // The push is a change of velocity: with speed 5 a unit direction gives 10 units per second.
    if (auto* body = copy->GetComponent<engine::Body>())
        body->AddForce(dir * speed * 2.0f, engine::ForceMode::VelocityChange);
    else
        engine::Log::Error("{}: the projectile has no Body; it stays where it was thrown from",
                           objProjectile);
    return copy;
}

}  // namespace game
