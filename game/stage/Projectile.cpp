/*
 * Instantiates a template at one model's head and gives it a single push toward another's, leaving
 * the flight to physics. FireProjectile settles both end points before it looks at the template,
 * so strTr and endTr already describe the new throw even when the template turns out to be
 * missing.
 */
#include "game/stage/Projectile.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

DESKRAID_COMPONENT(Projectile, engine::Component, DESKRAID_FIELD(objProjectile))

namespace {

engine::Transform* NodeOr(engine::Transform* owner, std::string_view path, std::string_view who) {
    if (engine::Transform* node = owner->Find(path)) return node;
    engine::Log::Warning("Projectile: {} has no node {}; its own position is used", who, path);
    return owner;
}

}  // namespace

engine::GameObject* Projectile::FireProjectile(engine::Transform* target, engine::Transform* start, float speed) {
    if (!target || !start) return nullptr;
    strTr = NodeOr(start, HeadNode, start->gameObject()->name);
    endTr = NodeOr(target, PlayerHeadNode, target->gameObject()->name);

    // Aimed once: the throw goes where the head was, not where it will be.
    const engine::Vec3 from = strTr->position();
    engine::Vec3 dir = endTr->position() - from;
    // Two heads at the same spot have no direction to normalize; the zero vector then gives a copy
    // that is placed but not pushed.
    dir = dir.magnitude() > 0 ? dir.normalized() : engine::Vec3::zero();

    if (objProjectile.empty()) {
        engine::Log::Error("Projectile on {}: no template set in objProjectile; nothing is thrown", name());
        return nullptr;
    }
    const engine::Prefab* prefab = engine::Resources::Load(objProjectile);
    if (!prefab) return nullptr;  // the loader has named the missing template
    engine::GameObject* copy = engine::Instantiate(*prefab, from, strTr->rotation());
    // VelocityChange ignores the body's mass, so a speed of 3 adds 6 units per second to a light
    // or a heavy template alike.
    if (auto* body = copy->GetComponent<engine::Rigidbody>())
        body->AddForce(dir * speed * 2.0f, engine::ForceMode::VelocityChange);
    else
        engine::Log::Error("{}: the projectile has no Rigidbody; it stays where it was thrown from", objProjectile);
    return copy;
}

}  // namespace game
