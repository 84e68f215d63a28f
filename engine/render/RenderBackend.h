#pragma once
#include <memory>

namespace engine {

// Draws one frame of the scene. The null backend draws nothing; the SDL backends draw to a window or
// to an offscreen surface.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render() = 0;
    // Polls the platform's events into Input; false once the window asks to close.
    virtual bool PumpEvents() { return true; }
};

class NullRenderBackend : public RenderBackend {
public:
    void Render() override {}
};

}  // namespace engine
