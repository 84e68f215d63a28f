#pragma once
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class AudioSource;
class AudioListener;

// Keeps every audio source's clock. Sources count real (unscaled) time, so sound goes on while the
// game is paused; the frame loop calls Advance once a frame, after animations advance. A clip that
// starts during a frame counts that whole frame: a 1 s clip started before or during frame 1 of a
// 60 fps run stops in frame 60. Advance also follows moving sources and the listener for 3-D sound.
class AudioSystem {
public:
    static void Advance(float unscaledDt);
    static void StopAll();
    // Silences everything at once (the window losing focus) and holds every source's clock, so a
    // one-shot is not cut short while it cannot be heard; ResumeAll carries on where it stopped.
    // Sources paused one by one stay paused across it, and sounds started meanwhile wait for it.
    static void PauseAll();
    static void ResumeAll();
    static bool pausedAll();
    // Lowers a bus to gain within kDuckAttack, holds it there for seconds and lets it back up over
    // kDuckRelease, all in real time; a duck while another runs keeps the deeper gain and the later
    // end. The music under a fanfare.
    static void Duck(AudioBus bus, float gain, float seconds);
    static constexpr float kDuckAttack = 0.08f, kDuckRelease = 0.6f;
    // Sends every source's volume again, after a bus volume changed.
    static void ApplyVolumes();

    // The first active and enabled listener, or null (then 3-D sources are heard unattenuated).
    static AudioListener* listener();
    static const std::vector<AudioSource*>& sources();

    // Inverse-distance rolloff: 1 up to minDistance, minDistance / distance beyond it, and held at
    // its maxDistance value farther out, so a distant source stays faintly audible.
    static float DistanceGain(float distance, float minDistance, float maxDistance);

    // Bookkeeping for the components themselves.
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    static void Add(AudioListener* listener);
    static void Remove(AudioListener* listener);
};

}  // namespace engine
