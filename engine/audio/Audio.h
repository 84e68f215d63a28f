#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class NullAudioBackend;

// The audio backend in use and the clips known by name. Until a backend is installed the null
// backend records every play, which is what headless runs and tests rely on.
class Audio {
public:
    // Stops every source (on the old backend) before switching; null installs a fresh null backend.
    // Every registered clip is prepared on the new backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The backend if it is the null one, else null.
    static NullAudioBackend* nullBackend();

    // Names are exact-case; registering a name again replaces its clip.
    static void RegisterClip(const std::string& name, AudioClipPtr clip);
    static void RegisterClip(AudioClipPtr clip) { RegisterClip(clip ? clip->name : std::string(), clip); }
    static AudioClipPtr FindClip(std::string_view name);

    // Stops every source, installs a fresh null backend and forgets the clips. For tests.
    static void Reset();
};

}  // namespace engine
