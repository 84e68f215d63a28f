#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine {

// The calls the sound backend makes into SDL_mixer. On the desktop the library and its chain of
// decoders and sound servers are loaded when a sound device is first opened, not with the game:
// a headless run, and every start, skips loading them.
struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_SetPostMix) SetPostMix;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_FadeOutChannel) FadeOutChannel;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_GetChunk) GetChunk;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_Paused) Paused;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_RegisterEffect) RegisterEffect;
    decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_SetPanning) SetPanning;

    // The loaded library, kept until the process ends; null, with the reason in error, when it
    // cannot be loaded.
    static const MixerLibrary* Load(std::string* error);
};

}  // namespace engine
