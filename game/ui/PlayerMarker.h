#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class PlayerFSM;

// Says which of the office workers is the player: a yellow arrow over his head, with "You" above it in
// the first stages (kNamedStages). It lives on the HUD, so windows cover it like the rest of the HUD,
// and follows the player's head through the main camera every frame after the animations have moved it.
// Near the top of the screen it would cover the HUD's salary labels; there it points up from his feet.
// While he is caught it hides, since the HUD lies over the grade window of the catch.
class PlayerMarker : public engine::Component {
public:
    static constexpr int kNamedStages = 3;

    engine::Ref<engine::Label> arrow;
    engine::Ref<engine::Label> name;
    engine::Ref<engine::Sprite> plate;

    // Builds the marker under `parent` (the HUD's panel).
    static PlayerMarker* Create(engine::Transform* parent);

    void AfterUpdate() override;

    // Whether it points up from under the player's feet (he stands too near the top strip).
    bool IsBelow() const { return below_; }

private:
    float Reach() const;
    void Lay(bool below);
    void Hide(bool hide);

    engine::Ref<engine::Transform> head_;
    engine::Ref<engine::Transform> feet_;
    engine::Ref<PlayerFSM> player_;
    bool hidden_ = false;
    bool named_ = false;
    bool below_ = false;
};

}  // namespace game
