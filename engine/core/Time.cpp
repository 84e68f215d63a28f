/*
 * Holds the game's clocks in one shared state. BeginFrame moves the frame clocks on once per
 * frame, while AddFixedTime moves the fixed clock separately. SetInFixedStep chooses which of the
 * two deltaTime, time and timePrecise report, so code run inside a fixed step sees fixed time
 * without asking for it.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
    float delta = 0, unscaledDelta = 0, measuredDelta = 0;
    // Sums are kept in double: a float total would soon be too coarse to add a few milliseconds
    // accurately.
    double time = 0, realtime = 0, fixedTime = 0;
    float scale = 1;
    int64_t frames = 0;
    int targetFps = -1;
    bool inFixed = false;
};
TimeState t;
}  // namespace

float Time::deltaTime() {
    return t.inFixed ? fixedStep() : t.delta;
}
float Time::realDeltaTime() {
    return t.unscaledDelta;
}
float Time::measuredDeltaTime() {
    return t.measuredDelta;
}
float Time::time() {
    return static_cast<float>(t.inFixed ? t.fixedTime : t.time);
}
float Time::realTime() {
    return static_cast<float>(t.realtime);
}
double Time::timePrecise() {
    return t.inFixed ? t.fixedTime : t.time;
}
double Time::realTimePrecise() {
    return t.realtime;
}
float Time::timeScale() {
    return t.scale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which is a pause, so scaled time cannot run backwards.
    t.scale = std::max(0.0f, scale);
}
int64_t Time::frameCount() {
    return t.frames;
}
int Time::targetFrameRate() {
    return t.targetFps;
}
void Time::SetTargetFrameRate(int fps) {
    t.targetFps = fps;
}

// Also puts the time scale and target frame rate back to their defaults, not just the clocks.
void Time::Reset() {
    t = TimeState{};
}

void Time::BeginFrame(float unscaledDt) {
    // Taken before the cap below. A 0.5 s frame at scale 2 gives measuredDelta 0.5, unscaledDelta
    // 0.333 and delta 0.667.
    t.measuredDelta = std::max(0.0f, unscaledDt);
    // A hitch (debugger, slow load) must not become one huge step.
    unscaledDt = std::clamp(unscaledDt, 0.0f, 1.0f / 3.0f);
    t.unscaledDelta = unscaledDt;
    t.delta = unscaledDt * t.scale;
    // Adds the capped length, so realtime falls behind the wall clock after a hitch.
    t.realtime += unscaledDt;
    t.time += t.delta;
    ++t.frames;
}

void Time::SetInFixedStep(bool inFixed) {
    t.inFixed = inFixed;
}
void Time::AddFixedTime(float dt) {
    t.fixedTime += dt;
}

}  // namespace engine
