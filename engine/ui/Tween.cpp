/*
 * Drives a factor between 0 and 1 over time and hands its eased value to OnUpdate, where a derived
 * tween applies it. Play sets the direction and enables the component; Update then uses up the
 * delay, advances the factor, wraps or reflects it according to the style, and samples it. A
 * one-shot that reaches its end disables itself and runs onFinished. `started_` tells whether a
 * run is under way, and so whether the delay has to be loaded again.
 */
#include "engine/ui/Tween.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {

float Ease(Tween::Method m, float f) {
    constexpr float kHalfPi = 1.57079632679f;
    switch (m) {
        case Tween::Method::Linear:
            return f;
        case Tween::Method::EaseIn:
            // Halfway through, EaseIn gives about 0.29 and EaseOut 0.71.
            return 1 - std::sin(kHalfPi * (1 - f));
        case Tween::Method::EaseOut:
            return std::sin(kHalfPi * f);
        case Tween::Method::EaseInOut:
            // Slow at both ends: 0.25 gives about 0.09, 0.5 stays 0.5 and 0.75 gives about 0.91.
            return f - std::sin(f * 4 * kHalfPi) / (4 * kHalfPi);
    }
    return f;
}

// Float steps of 1/60 do not add up to a round duration exactly; this much short of the end is the end.
constexpr float kEndSlack = 1e-5f;

}  // namespace

void Tween::Sample(float factor, bool isFinished) {
    const float f = factor < 0 ? 0 : factor > 1 ? 1 : factor;
    // The ends are exact whatever the easing does in between.
    const float eased = f <= 0 ? 0 : f >= 1 ? 1 : Ease(method, f);
    OnUpdate(eased, isFinished);
}

void Tween::Rewind() {
    started_ = false;
    delayLeft_ = delay;
    // A backward tween starts from 1. Sampling at once shows the start value without waiting for
    // an update; whether the tween is enabled is left as it was.
    factor_ = direction_ < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void Tween::Play(bool forward) {
    // The factor is kept, so turning a tween round midway continues from where it is. After a
    // finished forward run it is still 1, and playing forward again ends at once after the delay
    // unless Rewind comes first.
    direction_ = forward ? 1 : -1;
    if (!started_) delayLeft_ = delay;
    SetEnabled(true);
}

void Tween::Start() {
    if (!started_) delayLeft_ = delay;
}

void Tween::Update() {
    const float dt = unscaled ? Time::realDeltaTime() : Time::deltaTime();
    started_ = true;
    float step = dt;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.01 s of delay left and a frame of 0.016 s, the tween advances by 0.006 s.
        step = -delayLeft_;  // what is left of this frame after the delay
        delayLeft_ = 0;
    }
    // A duration of zero gets a huge rate instead of a division by zero, so an ordinary frame
    // passes the end in one step.
    const float perSecond = duration > 0 ? 1.0f / duration : 1e9f;
    factor_ += static_cast<float>(direction_) * perSecond * step;

    if (style == Style::Loop) {
        // The overshoot is kept so the pace stays even: 1.25 becomes 0.25, and going backward
        // -0.25 becomes 0.75.
        if (factor_ > 1) factor_ -= std::floor(factor_);
        if (factor_ < 0) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1) {
            // Reflects at the end: 1.2 becomes 0.8 heading back, and below, -0.2 becomes 0.2
            // heading forward.
            factor_ = 1 - (factor_ - std::floor(factor_));
            direction_ = -1;
        } else if (factor_ < 0) {
            factor_ = -factor_ - std::floor(-factor_);
            direction_ = 1;
        }
    }

    const bool done =
        style == Style::Once && (direction_ > 0 ? factor_ >= 1 - kEndSlack : factor_ <= kEndSlack);
    if (!done) {
        Sample(factor_, false);
        return;
    }
    // Snapped to the exact end, since `done` also accepts a factor slightly short of it.
    factor_ = direction_ > 0 ? 1.0f : 0.0f;
    Sample(factor_, true);
    started_ = false;
    // Disabled before the handlers run, so that one of them can call Play on this tween and have
    // it stay enabled.
    SetEnabled(false);
    Ref<Tween> previous = current;
    current = this;
    MethodCall::Execute(onFinished);
    current = previous;
}

template <>
struct EnumNames<Tween::Style> {
    // Names match exactly, case included; others give nullopt.
    static std::optional<Tween::Style> FromName(std::string_view s) {
        if (s == "Once") return Tween::Style::Once;
        if (s == "Loop") return Tween::Style::Loop;
        if (s == "PingPong") return Tween::Style::PingPong;
        return std::nullopt;
    }
};

template <>
struct EnumNames<Tween::Method> {
    static std::optional<Tween::Method> FromName(std::string_view s) {
        if (s == "Linear") return Tween::Method::Linear;
        if (s == "EaseIn") return Tween::Method::EaseIn;
        if (s == "EaseOut") return Tween::Method::EaseOut;
        if (s == "EaseInOut") return Tween::Method::EaseInOut;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(Tween, Component, DESKRAID_FIELD(style), DESKRAID_FIELD(method), DESKRAID_FIELD(duration),
                   DESKRAID_FIELD(delay), DESKRAID_FIELD(unscaled), DESKRAID_FIELD(tweenGroup),
                   DESKRAID_FIELD(onFinished))

}  // namespace engine
