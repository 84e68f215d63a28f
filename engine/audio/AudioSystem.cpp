/*
 * Holds the process-wide lists of sources and listeners and drives them from Advance, which steps
 * the two bus ducks and then gives every source the same time step and listener. While the output
 * is paused Advance returns early, and that is what holds the clocks. Components enter and leave
 * the lists from their constructors and destructors, so the pointers are not owned here, and
 * nothing called from a loop over the sources may create or destroy one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
struct Ducking {
    float gain = 1;   // the depth asked for
    double hold = 0;  // seconds left at that depth
};
struct Registry {
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    // Duck picks an entry by the bus's enum value, Advance by the fixed places 0 for Effects and 1
    // for Music; the two must agree.
    Ducking ducks[2];
};

// Moves in steps of the full range. At dt 0.016 the attack step is 0.2, so a duck to 0.3 goes 0.8,
// 0.6, 0.4, 0.3. The hold time runs during that drop too. The way back from 0.3 takes 0.7 * 0.6 =
// 0.42 seconds.
void StepDuck(AudioBus bus, Ducking& d, double dt) {
    const float now = Audio::BusDuck(bus);
    if (d.hold > 0) {
        d.hold -= dt;
        const float step = static_cast<float>(dt / AudioSystem::kDuckAttack);
        Audio::SetBusDuck(bus, std::max(d.gain, now - step));
        return;
    }
    if (now >= 1) return;
    Audio::SetBusDuck(bus, std::min(1.0f, now + static_cast<float>(dt / AudioSystem::kDuckRelease)));
}
// Never freed, for the same reason as the backend: teardown order.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}
template <typename T>
void Erase(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
}  // namespace

void AudioSystem::Advance(float unscaledDt) {
    if (Audio::paused()) return;
    const double dt = std::max(0.0f, unscaledDt);
    StepDuck(AudioBus::Effects, R().ducks[0], dt);
    StepDuck(AudioBus::Music, R().ducks[1], dt);
    const AudioListener* l = listener();
    for (AudioSource* s : R().sources) s->Advance(dt, l);
}

void AudioSystem::Duck(AudioBus bus, float gain, float seconds) {
    Ducking& d = R().ducks[static_cast<int>(bus)];
    gain = std::clamp(gain, 0.0f, 1.0f);
    if (d.hold > 0) {
        d.gain = std::min(d.gain, gain);
        d.hold = std::max(d.hold, static_cast<double>(seconds));
    } else {
        d.gain = gain;
        d.hold = seconds;
    }
}

void AudioSystem::StopAll() {
    for (AudioSource* s : R().sources) s->Stop();
    // Ends the holds without a jump: later Advance calls raise the buses at the release rate.
    for (Ducking& d : R().ducks) d = {};
}

void AudioSystem::PauseAll() {
    Audio::SetPaused(true);
}
void AudioSystem::ResumeAll() {
    Audio::SetPaused(false);
}
bool AudioSystem::pausedAll() {
    return Audio::paused();
}

void AudioSystem::ApplyVolumes() {
    for (AudioSource* s : R().sources) s->ApplyVolume();
}

AudioListener* AudioSystem::listener() {
    for (AudioListener* l : R().listeners)
        if (l->IsRunning()) return l;
    return nullptr;
}

const std::vector<AudioSource*>& AudioSystem::sources() {
    return R().sources;
}

// With a range of 2 to 10, distance 5 gives 0.4 and distance 50 gives 0.2. The floor on lo avoids
// dividing by zero, and hi is kept at or above lo because clamp requires it.
float AudioSystem::DistanceGain(float distance, float minDistance, float maxDistance) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    return lo / d;
}

void AudioSystem::Add(AudioSource* source) {
    R().sources.push_back(source);
}
void AudioSystem::Remove(AudioSource* source) {
    Erase(R().sources, source);
}
void AudioSystem::Add(AudioListener* listener) {
    R().listeners.push_back(listener);
}
void AudioSystem::Remove(AudioListener* listener) {
    Erase(R().listeners, listener);
}

}  // namespace engine
