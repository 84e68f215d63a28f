#pragma once
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace testing_gl {

// The GL driver is unloaded when the last window closes, and what it leaks would then be reported without
// a name; pinned once a window has loaded it, its leaks carry its name and tests/lsan.supp leaves them out.
inline void KeepGlDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgallium_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"})
        dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Why this machine cannot make an OpenGL 3.3 core context (no video system, no GL window, an older GL),
// or nothing when it can. Asked once per process, the way the game's window asks, under SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise. Whether our renderer then starts is the tests' to say.
inline const std::optional<std::string>& WhyNoGl33() {
    static const std::optional<std::string> why = []() -> std::optional<std::string> {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video system: ") + SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        std::optional<std::string> result;
        SDL_Window* window =
            SDL_CreateWindow("gl probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!window) {
            result = std::string("no GL window: ") + SDL_GetError();
        } else if (!context) {
            result = std::string("no 3.3 core context: ") + SDL_GetError();
        } else {
            using GetString = const unsigned char* (*)(unsigned);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const char* version = getString ? reinterpret_cast<const char*>(getString(0x1F02)) : nullptr;
            int major = 0, minor = 0;
            if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 33)
                result = std::string("the context offers OpenGL ") + (version ? version : "of no version");
            KeepGlDriverLoaded();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }();
    return why;
}

}  // namespace testing_gl

// Skips the test, saying why, when no GL 3.3 context can be made here; with DESKRAID_REQUIRE_GL set (CI,
// whose machine has one) that fails the test instead, so the picture tests can never quietly not run.
#define SKIP_WITHOUT_GL33()                                                                           \
    do {                                                                                              \
        if (const auto& why_no_gl = testing_gl::WhyNoGl33()) {                                        \
            if (std::getenv("DESKRAID_REQUIRE_GL")) FAIL() << "OpenGL 3.3: " << *why_no_gl;           \
            GTEST_SKIP() << "needs an OpenGL 3.3 context, which cannot be made here: " << *why_no_gl; \
        }                                                                                             \
    } while (0)
