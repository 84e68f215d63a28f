#pragma once
#include "engine/core/Vec3.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the local rotation, as Euler angles in degrees.
class RotateTween : public Tween {
public:
    Vec3 from = Vec3{};
    Vec3 to = Vec3{};

    Vec3 value() const;
    void SetValue(const Vec3& v);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
