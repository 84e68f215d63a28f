#pragma once
#include <dlfcn.h>

namespace testing_gl {

// The GL driver is unloaded when the last window closes, and what it leaks would then be reported without
// a name; pinned once a window has loaded it, its leaks carry its name and tests/lsan.supp leaves them out.
inline void KeepGlDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgallium_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"})
        dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace testing_gl
