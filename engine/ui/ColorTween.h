#pragma once
#include "engine/core/Color.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the colour of the object's widget.
class ColorTween : public Tween {
public:
    Color from = Color::white();
    Color to = Color::white();

    Color value() const;
    void SetValue(const Color& v);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
