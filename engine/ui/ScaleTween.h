#pragma once
#include "engine/core/Vec3.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the local scale.
class ScaleTween : public Tween {
public:
    Vec3 from = Vec3::one();
    Vec3 to = Vec3::one();

    Vec3 value() const;
    void SetValue(const Vec3& v);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
