#pragma once
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Tween.h"

namespace engine {

class Transform;

// Tweens the local scale.
//
// The running tweens are known, so text under one that grows its object into place (a window popping
// in) can be laid out once at the size it will end at rather than at every size it passes through.
class ScaleTween : public Tween {
public:
    Vec3 from = Vec3::one();
    Vec3 to = Vec3::one();

    Vec3 value() const;
    void SetValue(const Vec3& v);

    // How much larger `t` will be, along x and y, once the tweens now growing it or its parents (played
    // forwards, once) have ended; {1, 1} when none is.
    static Vec2 GrowthAhead(const Transform& t);

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    static std::vector<ScaleTween*>& Running();
};

}  // namespace engine
