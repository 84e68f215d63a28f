#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// Says which of the office workers is the player: a yellow arrow over his head, with "You" above it in
// the first stages (kNamedStages). It lives on the HUD, so windows cover it like the rest of the HUD,
// and follows the player's head through the main camera every frame after the animations have moved it.
class PlayerMarker : public engine::Component {
public:
    static constexpr int kNamedStages = 3;

    engine::Ref<engine::Label> arrow;
    engine::Ref<engine::Label> name;
    engine::Ref<engine::Sprite> plate;

    // Builds the marker under `parent` (the HUD's panel).
    static PlayerMarker* Create(engine::Transform* parent);

    void AfterUpdate() override;

private:
    engine::Ref<engine::Transform> head_;
};

}  // namespace game
