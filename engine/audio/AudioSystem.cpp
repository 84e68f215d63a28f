#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
struct Registry {
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
};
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
    const AudioListener* l = listener();
    for (AudioSource* s : R().sources) s->Advance(dt, l);
}

void AudioSystem::StopAll() {
    for (AudioSource* s : R().sources) s->Stop();
}

void AudioSystem::PauseAll() { Audio::SetPaused(true); }
void AudioSystem::ResumeAll() { Audio::SetPaused(false); }
bool AudioSystem::pausedAll() { return Audio::paused(); }

void AudioSystem::ApplyVolumes() {
    for (AudioSource* s : R().sources) s->ApplyVolume();
}

AudioListener* AudioSystem::listener() {
    for (AudioListener* l : R().listeners)
        if (l->IsRunning()) return l;
    return nullptr;
}

const std::vector<AudioSource*>& AudioSystem::sources() { return R().sources; }

float AudioSystem::DistanceGain(float distance, float minDistance, float maxDistance) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    return lo / d;
}

void AudioSystem::Add(AudioSource* source) { R().sources.push_back(source); }
void AudioSystem::Remove(AudioSource* source) { Erase(R().sources, source); }
void AudioSystem::Add(AudioListener* listener) { R().listeners.push_back(listener); }
void AudioSystem::Remove(AudioListener* listener) { Erase(R().listeners, listener); }

}  // namespace engine
