#pragma once
#include <cstdint>

#include "engine/core/Vec3.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class PlayerFSM;

// The first stage's hints, one line at a time on a plate low on the HUD: stand up and walk, strike a
// coworker from the side, sit at a free desk before the boss comes. Each hint stays until the player has
// done what it says (walked a few steps, taken a coworker's pay, sat down), then the next one shows. A
// Skip button ends them all. They never hold the stage: the plate takes no touches but its button's.
//
// Rules worth knowing before touching it:
// - The step reached is kept in the preferences (kPrefsKey) as soon as it changes, so a restart resumes
//   where the player was, and hints that were finished or skipped never come back on this profile.
// - Progress counts only while the stage clock runs: walking under the count-down or a window is not play.
// - The plate sits below the middle of the office, or higher up while the player is near that
//   place (below the boss's banner), so it never hides the one figure it talks about.
class StageHints : public engine::Component {
public:
    enum class Step : int32_t { Walk, Strike, Sit, Done };
    static constexpr const char* kPrefsKey = "Hints.FirstStage";
    static constexpr float kWalkDistance = 2.0f;  // world units walked before the first hint counts done
    static constexpr int32_t kStage = 1;

    engine::Ref<engine::Sprite> plate;
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Button> buttonSkip;

    // Builds the hints under `parent` (the HUD's panel) when this is the first stage and some are left;
    // null otherwise.
    static StageHints* Create(engine::Transform* parent);
    // The next hint this profile would see.
    static Step Stored();

    Step step() const { return step_; }
    void Skip();
    // Shows `step` as if the earlier ones were done (the layout check reads every hint).
    void GoTo(Step step);

    void Update() override;
    // The plate's place in the HUD panel's units: below the middle, or high, under the boss's banner.
    static constexpr engine::Vec2 kLow{20, -150}, kHigh{20, 110};
    bool high() const { return high_; }

private:
    void KeepClearOf(const PlayerFSM& player);
    void Advance();
    void Show();
    void Store() const;
    bool Done(PlayerFSM& player);

    Step step_ = Step::Walk;
    engine::Ref<PlayerFSM> player_;
    engine::Vec3 lastAt_;
    bool lastKnown_ = false;
    bool lookedUp_ = false;
    bool high_ = false;
    float walked_ = 0;
    int64_t salaryAtStep_ = -1;
    engine::InputKind shownFor_ = engine::InputKind::Keys;
};

}  // namespace game
