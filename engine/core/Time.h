#pragma once
#include <cstdint>

namespace engine {

// Frame time. The frame loop advances it; game code only reads it (and sets the time scale).
class Time {
public:
    static float deltaTime();      // scaled; the fixed step inside FixedStep
    static float realDeltaTime();  // unscaled, like realTime
    // The frame's length as the clock measured it, before the cap that keeps a hitch from becoming
    // one huge step: what a recording keeps, so a replay shows the hitch and plays the same game.
    static float measuredDeltaTime();
    static float time();      // scaled time since start-up
    static float realTime();  // unscaled time since start-up
    // Full-precision clocks for schedulers that run for hours.
    static double timePrecise();
    static double realTimePrecise();
    static float fixedStep() { return 0.02f; }
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Driven by the frame loop.
    static void Reset();
    static void BeginFrame(float unscaledDt);
    static void SetInFixedStep(bool inFixed);
    static void AddFixedTime(float dt);
};

}  // namespace engine
