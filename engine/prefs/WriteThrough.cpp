#include "engine/prefs/WriteThrough.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SavedToDataFolder() {
#ifdef __EMSCRIPTEN__
    // The page's shell defines the write-out; a page without one (a test harness) keeps memory only.
    EM_ASM({
        if (Module.savedToDataFolder) Module.savedToDataFolder();
    });
#endif
}

}  // namespace engine
