#include "game/stage/CatchShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/foundation/Names.h"
#include "game/stage/PlayerFSM.h"

namespace game {

engine::Vec3 CatchShake::OffsetAt(float t) {
    if (t < 0 || t >= kSeconds) return {};
    // Two frequencies that never line up, so it reads as a jolt rather than a circle; the size falls with
    // the square of the time left, so the last frames settle instead of twitching on at a small size.
    constexpr float kTwoPi = 6.2831853f;
    const float fall = 1.0f - t / kSeconds;
    const float a = kAmplitude * fall * fall;
    return {a * std::sin(kTwoPi * 23.0f * t), 0.6f * a * std::sin(kTwoPi * 31.0f * t + 1.3f), 0};
}

void CatchShake::AfterUpdate() {
    if (!lookedUp_) {
        lookedUp_ = true;
        if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
            player_ = go->GetComponent<PlayerFSM>();
    }
    const PlayerFSM* p = player_.Get();
    const bool caught = p && p->state == PlayerFSM::State::Die;
    if (caught && !wasCaught_) {
        if (!shaking_) rest_ = transform()->localPosition();
        shaking_ = true;
        age_ = 0;
    }
    wasCaught_ = caught;
    if (!shaking_) return;
    offset_ = OffsetAt(age_);
    transform()->SetLocalPosition(rest_ + offset_);
    if (age_ >= kSeconds) {
        shaking_ = false;
        offset_ = {};
        transform()->SetLocalPosition(rest_);
    }
    age_ += engine::Time::deltaTime();
}

}  // namespace game
