// Kept apart from the window backend: the X headers define words (None, Status, KeyCode) that clash
// with ours.
#include "engine/render/NativeWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL loads the X library at run time itself; we ask it for the one call we need the same way, so
// the game links against nothing of X and runs where there is none.
using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                               unsigned*);

GetGeometry LoadGetGeometry() {
    static void* library = SDL_LoadObject("libX11.so.6");
    static GetGeometry call =
        library ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(library, "XGetGeometry")) : nullptr;
    return call;
}

bool AskX(SDL_Window* window, int* width, int* height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    GetGeometry geometry = LoadGetGeometry();
    if (!geometry) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}
#endif

}  // namespace

bool NativeWindowSize(SDL_Window* window, int* width, int* height) {
    if (nativeWindowSizeForTesting) return nativeWindowSizeForTesting(window, width, height);
    if (!window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) return AskX(window, width, height);
#endif
    return false;
}

}  // namespace engine
