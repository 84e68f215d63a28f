#include "engine/app/FrameLoop.h"

#include <chrono>
#include <cmath>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#endif

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/app/FramePacer.h"
#include "engine/app/Screen.h"
#include "engine/app/StopSignals.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameHitches.h"
#include "engine/core/Time.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/UiBatch.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/KeyFocus.h"

namespace engine {

FrameLoop::FrameLoop(std::unique_ptr<RenderBackend> render) : render_(std::move(render)) {}

void FrameLoop::Frame(float dt) {
    FrameHitches::BeginFrame();
    Time::BeginFrame(dt);
    if (!render_->PumpEvents()) quit_ = true;
    Input::BeginFrame();

    SceneManager::RunStart();
    fixedAccumulator_ += Time::deltaTime();
    const float step = Time::fixedStep();
    // A tiny tolerance keeps 1/60 s frames from drifting a step late through float rounding.
    while (fixedAccumulator_ + 1e-6f >= step) {
        fixedAccumulator_ -= step;
        Time::SetInFixedStep(true);
        Time::AddFixedTime(step);
        SceneManager::RunFixedStep();
        Physics::Simulate(step);
        Time::SetInFixedStep(false);
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    SceneManager::RunStart();
    SceneManager::RunUpdate();
    Scheduler::RunTimed();
    AnimationSystem::Advance(Time::deltaTime(), Time::realDeltaTime());
    AudioSystem::Advance(Time::realDeltaTime());
    SceneManager::RunAfterUpdate();
    FrameHitches::BeginRender();
    render_->Render();
    FrameHitches::AfterRender();
    Scheduler::RunEndOfFrame();
    SceneManager::EndOfFrame();
    if (FrameHitches::enabled()) {
        const RenderStats& r = RenderStats::Frame();
        FrameHitches::EndFrame(
            render_->lastPresentSeconds(),
            {r.drawCalls, r.glyphsRasterised, r.textureUploads, r.triangles, r.shadowTriangles});
    }
    if (Application::quitRequested() || StopSignals::Received()) quit_ = true;
}

void FrameLoop::RunFrames(int n, float dt) {
    for (int i = 0; i < n && !quit_; ++i) Frame(dt);
}

void FrameLoop::RunSeconds(float seconds, float dt) {
    int n = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    RunFrames(n, dt);
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: each animation frame runs one of ours, and nothing may block. The call
// never returns, and the caller's stack is taken back as it is handed over, so the loop moves to the
// heap (and lives as long as the page); whatever must outlive a closed tab is saved as it happens.
void FrameLoop::RunRealtime() {
    auto* kept = new FrameLoop(std::move(*this));
    kept->lastFrameMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* loop = static_cast<FrameLoop*>(self);
            const double now = emscripten_get_now();
            // A hidden tab gets no frames; the time away is not handed to the next one.
            const float dt = static_cast<float>(std::min(now - loop->lastFrameMs_, 250.0) / 1000.0);
            loop->lastFrameMs_ = now;
            if (loop->render_->Paused()) {
                if (!loop->render_->PumpEvents()) loop->quit_ = true;
            } else {
                loop->Frame(dt);
            }
            if (loop->quit_) emscripten_cancel_main_loop();
        },
        kept, 0, 1);
}
#else
void FrameLoop::RunRealtime() {
    using clock = FramePacer::Clock;
    const int rate = render_->DisplayRate() > 0 ? render_->DisplayRate() : Time::targetFrameRate();
    FramePacer pacer(render_->SyncsToDisplay(), rate);
    auto last = clock::now();
    while (!quit_) {
        if (render_->Paused()) {
            // Minimised or out of focus: no frames run, so nothing moves on, and the time away is
            // not handed to the next frame.
            if (!render_->PumpEvents() || StopSignals::Received()) quit_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            last = clock::now();
            continue;
        }
        auto frameStart = clock::now();
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        Frame(dt);
        const auto end = clock::now();
        pacer.FrameDone(end, render_->lastPresentSeconds());
        if (const auto next = pacer.NextFrameAt(end); next > end) std::this_thread::sleep_until(next);
    }
}
#endif

void FrameLoop::ResetWorld() {
    SceneManager::Reset();
    Physics::Reset();
    Audio::Reset();
    Input::Reset();
    KeyFocus::Reset();
    Screen::Reset();
    Device::Reset();
    Application::ResetQuit();
    Time::Reset();
}

}  // namespace engine
