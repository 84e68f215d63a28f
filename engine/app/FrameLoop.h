#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

// One frame, in order: input, fixed steps (FixedStep, then physics and triggers), Start, Update,
// timed routines, animation, AfterUpdate, render, end-of-frame routines, deferred destruction and a
// requested scene switch.
class FrameLoop {
public:
    explicit FrameLoop(std::unique_ptr<RenderBackend> render = std::make_unique<NullRenderBackend>());

    // Runs one frame of dt seconds of unscaled time.
    void Frame(float dt);
    // Virtual clock: n frames of dt each.
    void RunFrames(int n, float dt = 1.0f / 60.0f);
    // Virtual clock until `seconds` of unscaled time have passed.
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
    // Real clock until Quit, the window closes or a stop signal comes (StopSignals), paced to the
    // display's rate unless its presents are seen to wait for it (FramePacer); no frames run while the
    // backend is paused (minimised, out of focus). In a browser it hands the loop to the animation
    // frame and never returns.
    void RunRealtime();
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    RenderBackend& renderer() { return *render_; }

    // Clears the scene, routines, physics and time: a clean start for tests.
    static void ResetWorld();

private:
    std::unique_ptr<RenderBackend> render_;
    float fixedAccumulator_ = 0;
    bool quit_ = false;
    double lastFrameMs_ = 0;  // the browser's clock at the last frame
};

}  // namespace engine
