#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

// An obstacle that stops the player but lets the boss through: its box turns into a trigger while a
// volume tagged "ENEMY" is inside it and solid again when that volume leaves. For the boss to be noticed
// his volume must be a trigger with a body (a kinematic Body will do).
class Box : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> box;

    void Start() override;
    void OnOverlapBegin(engine::Collider* other) override;
    void OnOverlapStay(engine::Collider* other) override;
    void OnOverlapEnd(engine::Collider* other) override;

private:
    engine::BoxCollider* Own();
};

}  // namespace game
