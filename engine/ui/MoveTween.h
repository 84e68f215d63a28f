#pragma once
#include "engine/core/Vec3.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the local position (world position with worldSpace).
class MoveTween : public Tween {
public:
    Vec3 from = Vec3{};
    Vec3 to = Vec3{};
    bool worldSpace = false;

    Vec3 value() const;
    void SetValue(const Vec3& v);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
