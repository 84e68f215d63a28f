#pragma once
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class PlayerFSM;

// Shakes the main camera (the object it is on) for a moment when the boss catches the player: a sideways
// and upward wobble that dies away within kSeconds, then the camera is back exactly where it stood.
//
// The offset is a fixed function of the stage time since the catch, with no random draw, so a headless
// run, a replay and two runs of one seed shake alike, and the game's own random sequence is untouched.
// It moves only the picture: nothing in play reads the main camera's place.
class CatchShake : public engine::Component {
public:
    static constexpr float kSeconds = 0.35f;
    static constexpr float kAmplitude = 0.12f;  // world units at the start

    // The offset `t` seconds after the catch; zero from kSeconds on.
    static engine::Vec3 OffsetAt(float t);

    bool IsShaking() const { return shaking_; }
    engine::Vec3 offset() const { return offset_; }

    void AfterUpdate() override;

private:
    engine::Ref<PlayerFSM> player_;
    bool lookedUp_ = false;
    bool wasCaught_ = false;
    bool shaking_ = false;
    float age_ = 0;
    engine::Vec3 rest_;
    engine::Vec3 offset_;
};

}  // namespace game
