#pragma once
#include <functional>

#include "engine/core/Vec2.h"

namespace engine {

// The size of the drawing surface in pixels. The render backend sets it when it opens its window
// (or offscreen surface); headless runs keep the 1280 x 720, 96 dpi defaults.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();

    static void SetSize(int width, int height);  // sizes below 1 are clamped to 1
    static void SetDpi(float dpi);

    // Window pixel (origin top-left, y down) to screen point (origin bottom-left, y up).
    static Vec2 FromWindowPoint(Vec2 window);

    // Desktop fullscreen, through the window backend that installed the hooks; without one (headless)
    // there is nothing to make fullscreen: CanGoFullscreen is false and SetFullscreen does nothing.
    static bool CanGoFullscreen();
    static bool fullscreen();
    static void SetFullscreen(bool on);
    static void SetFullscreenHooks(std::function<bool()> get, std::function<void(bool)> set);

    static void Reset();  // sizes and dpi; the hooks belong to the backend that set them
};

}  // namespace engine
