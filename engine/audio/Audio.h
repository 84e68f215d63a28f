#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class NullAudioBackend;

// Each source mixes into one bus; a bus volume (0..1) scales every voice of the bus on top of the
// source's own volume, which is how the player's music and effects settings apply.
enum class AudioBus : int { Effects = 0, Music = 1 };

// The audio backend in use and the clips known by name. Until a backend is installed the null
// backend records every play, which is what headless runs and tests rely on.
class Audio {
public:
    // Stops every source (on the old backend) and destroys that backend before switching; null
    // installs a fresh null backend. Every registered clip is prepared on the new backend, and a
    // pause in force carries over to it.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The backend if it is the null one, else null.
    static NullAudioBackend* nullBackend();

    // Names are exact-case; registering a name again replaces its clip.
    static void RegisterClip(const std::string& name, AudioClipPtr clip);
    static void RegisterClip(AudioClipPtr clip) { RegisterClip(clip ? clip->name : std::string(), clip); }
    static AudioClipPtr FindClip(std::string_view name);

    static void SetBusVolume(AudioBus bus, float volume);  // clamped to [0, 1]; voices follow at once
    static float BusVolume(AudioBus bus);
    // A second, passing factor on a bus (music lowered under a fanfare), kept apart from the
    // player's setting. AudioSystem::Duck ramps it; 1 is no ducking.
    static void SetBusDuck(AudioBus bus, float gain);
    static float BusDuck(AudioBus bus);
    // Use AudioSystem::PauseAll/ResumeAll; this is the backend half of it.
    static void SetPaused(bool paused);
    static bool paused();

    // Stops every source, installs a fresh null backend, forgets the clips, sets the buses back to
    // full and lifts a pause. For tests.
    static void Reset();
};

}  // namespace engine
