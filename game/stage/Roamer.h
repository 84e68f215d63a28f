#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CapsuleCollider;
class Collider;
}  // namespace engine

namespace game {

// A roaming coworker's body: like Box, its capsule lets the boss through while he is inside it and
// blocks the player otherwise.
class Roamer : public engine::Component {
public:
    engine::Ref<engine::CapsuleCollider> capsule;

    void Start() override;
    void OnOverlapBegin(engine::Collider* other) override;
    void OnOverlapStay(engine::Collider* other) override;
    void OnOverlapEnd(engine::Collider* other) override;

private:
    engine::CapsuleCollider* Own();
};

}  // namespace game
