/*
 * Fills one table of SDL_mixer functions that lasts as long as the process. An Emscripten build
 * takes the addresses of the linked functions; other builds open the shared library on the first
 * Load and look up each name. The outcome of that first try is kept either way, so later calls
 * return the same table, or the same reason for failure, without trying again.
 */
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The page links SDL_mixer in.
const MixerLibrary* MixerLibrary::Load(std::string*) {
    // Filled by position, so the order must follow the members of MixerLibrary. Swapping two of
    // the same signature, such as Mix_Pause and Mix_Resume, would still compile.
    static const MixerLibrary lib{&::Mix_OpenAudioDevice,  &::Mix_CloseAudio,     &::Mix_AllocateChannels,
                                  &::Mix_SetPostMix,       &::Mix_HaltChannel,    &::Mix_FadeOutChannel,
                                  &::Mix_FreeChunk,        &::Mix_GetChunk,       &::Mix_Playing,
                                  &::Mix_Paused,           &::Mix_Pause,          &::Mix_Resume,
                                  &::Mix_PlayChannelTimed, &::Mix_RegisterEffect, &::Mix_UnregisterAllEffects,
                                  &::Mix_Volume,           &::Mix_SetPanning};
    return &lib;
}
#else
namespace {

// The name the package's dependency provides (libsdl2-mixer-2.0-0).
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

// F comes from the table member, so the symbol is cast to the type SDL_mixer's header declares. A
// name not found is added to the list and the search goes on, so a single message names every gap.
template <class F>
bool Bind(void* handle, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string* error) {
    static MixerLibrary lib{};
    static std::string failure;
    // Initialising a static runs the lambda once, even if several threads arrive together, and the
    // others wait until lib and failure are filled.
    static const bool loaded = [] {
        // Never closed: the mixer's threads and callbacks may run until the process ends.
        void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror clears its message when read and may return null, so it is called once and
            // its result tested.
            const char* why = dlerror();
            failure = std::string("cannot load ") + kLibraryName + ": " + (why ? why : "unknown error");
            return false;
        }
        std::string missing;
        Bind(handle, "Mix_OpenAudioDevice", lib.OpenAudioDevice, missing);
        Bind(handle, "Mix_CloseAudio", lib.CloseAudio, missing);
        Bind(handle, "Mix_AllocateChannels", lib.AllocateChannels, missing);
        Bind(handle, "Mix_SetPostMix", lib.SetPostMix, missing);
        Bind(handle, "Mix_HaltChannel", lib.HaltChannel, missing);
        Bind(handle, "Mix_FadeOutChannel", lib.FadeOutChannel, missing);
        Bind(handle, "Mix_FreeChunk", lib.FreeChunk, missing);
        Bind(handle, "Mix_GetChunk", lib.GetChunk, missing);
        Bind(handle, "Mix_Playing", lib.Playing, missing);
        Bind(handle, "Mix_Paused", lib.Paused, missing);
        Bind(handle, "Mix_Pause", lib.Pause, missing);
        Bind(handle, "Mix_Resume", lib.Resume, missing);
        Bind(handle, "Mix_PlayChannelTimed", lib.PlayChannelTimed, missing);
        Bind(handle, "Mix_RegisterEffect", lib.RegisterEffect, missing);
        Bind(handle, "Mix_UnregisterAllEffects", lib.UnregisterAllEffects, missing);
        Bind(handle, "Mix_Volume", lib.Volume, missing);
        Bind(handle, "Mix_SetPanning", lib.SetPanning, missing);
        if (!missing.empty()) {
            failure = std::string(kLibraryName) + " lacks " + missing;
            return false;
        }
        return true;
    }();
    // A table with gaps is not handed out, so callers need no check on single entries.
    if (!loaded && error) *error = failure;
    return loaded ? &lib : nullptr;
}
#endif

}  // namespace engine
