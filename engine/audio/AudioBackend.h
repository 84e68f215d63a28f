#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = int64_t;
inline constexpr VoiceId kNoVoice = 0;

// One sound to start. The engine decides timing and 3-D attenuation; a backend only mixes:
// what it outputs is 0 when muted, else volume * gain, panned by pan.
struct VoiceRequest {
    AudioClipPtr clip;  // never null
    float volume = 1;   // the source's volume (times the one-shot scale and its bus), 0..1
    bool mute = false;
    bool loop = false;
    bool oneShot = false;
    bool positional = false;  // the source is (partly) 3-D
    float gain = 1;           // distance attenuation, 0..1; 1 for 2-D sources
    float pan = 0;            // -1 left .. 1 right
    float pitch = 1;          // playback rate of a one-shot (1 as made); a backend may round it
};

// What plays the sound: SdlMixerAudioBackend in windowed runs, a recorder (NullAudioBackend) in
// headless runs and tests.
// The engine keeps each voice's clock and calls Stop when a non-looping clip has run its length,
// so Stop may name a voice that already ended by itself; that, and any unknown id, is ignored.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Readies a clip ahead of its first play (called on registration and when the backend is
    // installed). Play must still cope with a clip it never saw.
    virtual void Prepare(const AudioClipPtr&) {}
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // The engine's clock says a non-looping voice is over; a backend that knows better lets it play
    // out to its end. Unknown ids are ignored.
    virtual void Release(VoiceId voice) { Stop(voice); }
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMute(VoiceId voice, bool mute) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetSpatial(VoiceId voice, float gain, float pan) = 0;
    // Holds every voice, and those started meanwhile, without touching their own pause state.
    virtual void SetAllPaused(bool paused) = 0;
};

}  // namespace engine
