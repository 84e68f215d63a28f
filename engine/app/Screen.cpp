/*
 * Keeps the surface size and dpi in process-wide variables and forwards fullscreen calls to two
 * installed hooks, so the fullscreen state is asked for each time and not stored here.
 */
#include "engine/app/Screen.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
constexpr float kDefaultDpi = 96;
int w = kDefaultWidth, h = kDefaultHeight;
float dots = kDefaultDpi;
std::function<bool()> getFullscreen;
std::function<void(bool)> setFullscreen;
}  // namespace

bool Screen::CanGoFullscreen() {
    return getFullscreen && setFullscreen;
}
bool Screen::fullscreen() {
    return getFullscreen && getFullscreen();
}
void Screen::SetFullscreen(bool on) {
    if (setFullscreen) setFullscreen(on);
}
void Screen::SetFullscreenHooks(std::function<bool()> get, std::function<void(bool)> set) {
    getFullscreen = std::move(get);
    setFullscreen = std::move(set);
}

int Screen::width() {
    return w;
}
int Screen::height() {
    return h;
}
float Screen::dpi() {
    return dots;
}

void Screen::SetSize(int width, int height) {
    w = std::max(1, width);
    h = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    // Zero, a negative value or NaN falls back to 96.
    dots = dpi > 0 ? dpi : kDefaultDpi;
}

Vec2 Screen::FromWindowPoint(Vec2 window) {
    // Flips around the current height, so a resize changes the result: at 720, window y 20 becomes
    // 700.
    return {window.x, static_cast<float>(h) - window.y};
}

void Screen::Reset() {
    w = kDefaultWidth;
    h = kDefaultHeight;
    dots = kDefaultDpi;
}

}  // namespace engine
