#pragma once

struct SDL_Window;

namespace engine {

// The window's size in pixels as the display system has it, which is where GL really draws. SDL's own
// figure is what it last asked for: on X without a window manager a fullscreen request is never
// carried out, yet SDL reports the display's size from then on. False where there is nothing truer
// to ask than SDL (every system but X), and the caller keeps SDL's figure.
bool NativeWindowSize(SDL_Window* window, int* width, int* height);

// Tests stand in for the display system here; null asks the real one.
using NativeWindowSizeSource = bool (*)(SDL_Window* window, int* width, int* height);
inline NativeWindowSizeSource nativeWindowSizeForTesting = nullptr;

}  // namespace engine
