#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/DeviceInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

struct WindowOptions {
    std::string title = "Desk Raid";
    int width = 1280, height = 720;  // window size in screen units (not pixels on a high-DPI screen)
    bool fullscreen = false;         // desktop fullscreen
    // Where the window's top-left corner goes, in desktop coordinates; centred when unset, or when no
    // display shows that point any more (a monitor unplugged since).
    std::optional<std::pair<int, int>> position;
    bool vsync = true;
    bool hidden = false;  // for render tests
};

// The game's window: SDL2 with a GL 3.3 core context, drawn by GlRenderer, and the platform end of
// input.
//
//   auto window = SdlWindowBackend::Open(WindowOptions{}, &error);   // null + reason without GL 3.3
//   FrameLoop loop(std::move(window));
//
// Rules worth knowing before touching it:
// - The picture is always 16:9, letterboxed with black bars into the drawable (pixel) size, so Screen
//   reports the picture's size in pixels and every touch is mapped into it; a click on a bar lands
//   outside the screen and reaches nothing. The drawable size is the one the display system reports
//   (NativeWindowSize), read again after every toggle and resize, since SDL's own can be a wish.
// - F11 and Alt+Enter toggle desktop fullscreen here; they never reach the game.
// - Keys, gamepad buttons and sticks go through DeviceInput (the one table in InputBindings); losing
//   focus lets go of everything, since the releases would never arrive.
// - Losing focus or being minimised pauses: Paused() tells the frame loop to stop running frames (so the
//   game resumes exactly where it was) and the sound channels that were playing are paused, and only
//   those are resumed.
// - Vertical sync is asked for; when the driver refuses it, SyncsToDisplay() is false and the frame loop
//   paces itself to the display's rate. Accepted, it is still only trusted once presents are seen to
//   wait (FramePacer), since some drivers accept it and never wait.
class SdlWindowBackend : public RenderBackend {
public:
    static std::unique_ptr<SdlWindowBackend> Open(const WindowOptions& options, std::string* error);
    static std::unique_ptr<SdlWindowBackend> Open(const std::string& title, int width, int height,
                                                  std::string* error);
    ~SdlWindowBackend() override;

    void Render() override;
    bool PumpEvents() override;
    bool Paused() const override { return paused_; }
    bool SyncsToDisplay() const override { return vsync_; }
    int DisplayRate() const override;

    // The next Render writes its frame (the whole drawable, bars included) to this PNG file.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // Empty until a requested screenshot was written; then "" on success or the reason it failed.
    const std::optional<std::string>& screenshotResult() const { return screenshotResult_; }
    // The next Render keeps its pixels (row 0 at the top, RGBA) for capturedPixels(); for tests.
    void RequestCapture() { captureNext_ = true; }
    const std::vector<uint8_t>& capturedPixels() const { return captured_; }
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error);

    void SetFullscreen(bool on);
    bool fullscreen() const;
    void SetWindowSize(int width, int height);
    // The window's place and size when not fullscreen (the size it goes back to), in desktop units.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Place windowedPlace() const;
    void SetPaused(bool paused);
    // Seconds the last Render spent presenting (waiting for the display or, on a software driver,
    // for the frame to be rasterised); the rest of a frame is the CPU's own work.
    double lastPresentSeconds() const override { return lastPresentSeconds_; }
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    GlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    SdlWindowBackend() = default;
    void UpdateSize();
    void ReleaseAll();
    Vec2 ToScreen(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<_SDL_GameController*> pads_;
    DeviceInput devices_;
    int windowW_ = 1, windowH_ = 1;      // the window in pointer units, as the last UpdateSize found it
    int windowedW_ = 0, windowedH_ = 0;  // its size before it went fullscreen
    int drawableW_ = 0, drawableH_ = 0;
    bool vsync_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    double lastPresentSeconds_ = 0;
    bool captureNext_ = false;
    std::vector<uint8_t> captured_;
    std::string screenshotPath_;
    std::optional<std::string> screenshotResult_;
};

}  // namespace engine
