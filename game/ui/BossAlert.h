#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class EnemyFSM;

// Warns the player when the boss starts a chase and when his anger shows before a throw: a banner under
// the HUD's top strip and a red edge round the screen that pulses and fades out (kSeconds). The boss's
// own cues (BossChase, BossRage) sound at the same moments; this only makes them seen.
//
// It watches the boss's counts (EnemyFSM::chaseCount, rageCount) instead of being called, so the boss
// knows nothing of the HUD. It draws under every other HUD widget and takes no touches.
class BossAlert : public engine::Component {
public:
    enum class Kind { None, Chase, Rage };
    static constexpr float kSeconds = 1.6f;

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Sprite> plate;
    std::array<engine::Ref<engine::Sprite>, 4> edges;

    // Builds it, hidden, under `parent` (the HUD's panel).
    static BossAlert* Create(engine::Transform* parent);

    // What shows now; None once it has faded.
    Kind shown() const { return shown_; }
    void Show(Kind kind);

    void Update() override;

private:
    void Draw();

    engine::Ref<EnemyFSM> boss_;
    int32_t chases_ = 0, rages_ = 0;
    Kind shown_ = Kind::None;
    float age_ = 0;
    bool lookedUp_ = false;
};

}  // namespace game
