#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// A real window on SDL2: pumps the window's events into Input and presents each frame.
class SdlWindowBackend : public RenderBackend {
public:
    // Null (with the reason in *error) when no window can be opened, e.g. without a display.
    static std::unique_ptr<SdlWindowBackend> Open(const std::string& title, int width, int height, std::string* error);
    ~SdlWindowBackend() override;

    void Render() override;
    bool PumpEvents() override;

private:
    SdlWindowBackend() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
