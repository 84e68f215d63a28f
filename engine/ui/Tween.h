#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/MethodCall.h"

namespace engine {

// Base of the tweens: moves a value from `from` to `to` over `duration` seconds after `delay`, in game
// time or, with unscaled, in real frame time (so it runs while the game is paused). Once stops
// at the end (the component disables itself and runs `onFinished` with Tween::current set), Loop
// starts again from the beginning, PingPong turns round at each end. A tween plays while it is enabled;
// the value at the end is exactly `to` (or `from` when playing backwards).
//
// A window shows itself by calling Rewind() and PlayForward() on every tween of its active
// objects; Rewind samples the start value at once, so nothing flashes at its end value.
class Tween : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };

    Style style = Style::Once;
    Method method = Method::Linear;
    float duration = 1;
    float delay = 0;
    bool unscaled = false;
    int tweenGroup = 0;
    std::vector<MethodCall> onFinished;

    static inline Ref<Tween> current;

    // 0..1 along the tween, before easing.
    float factor() const { return factor_; }
    // +1 forwards, -1 backwards.
    int direction() const { return direction_; }

    void Rewind();
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Applies the value at a factor (eased here).
    void Sample(float factor, bool isFinished);

    void Start() override;
    void Update() override;

protected:
    // Applies the eased factor (0 = from, 1 = to) to the target.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    float factor_ = 0;
    float delayLeft_ = 0;
    int direction_ = 1;
    bool started_ = false;
};

}  // namespace engine
