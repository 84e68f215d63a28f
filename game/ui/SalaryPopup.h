#pragma once
#include <cstdint>

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// What a payout looks like on the HUD: "+200,000" rises from the player's head and fades, and a coin
// flies from there to the stage's salary counter. Pure show: it reads nothing of the game and removes
// itself after kSeconds of game time (a pause holds it where it is).
class SalaryPopup : public engine::Component {
public:
    static constexpr float kSeconds = 1.0f;
    static constexpr float kRise = 70;  // UI units

    // `from` and `to` are in the parent's local units (the HUD panel's).
    static SalaryPopup* Create(engine::Transform* parent, engine::Vec2 from, engine::Vec2 to, int64_t amount);

    void Update() override;

private:
    engine::Ref<engine::Label> amount_;
    engine::Ref<engine::Sprite> coin_;
    engine::Vec2 from_, to_;
    float age_ = 0;
};

}  // namespace game
