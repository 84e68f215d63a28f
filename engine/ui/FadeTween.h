#pragma once
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the alpha of the object's widget, or of its layer when it has no widget.
class FadeTween : public Tween {
public:
    float from = 1;
    float to = 1;

    float value() const;
    void SetValue(float v);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
