/*
 * Owns the backend, the clip table and the bus levels in one process-wide state that the calls
 * here read and write. Volume and duck are stored per bus, and AudioSystem::ApplyVolumes then
 * brings playing voices in line. A backend swap stops the sources first, then carries clips and
 * pause state over to the new backend; Reset drops both.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    // std::less<> lets FindClip search with a string_view without building a string.
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    // Indexed by the AudioBus value: 0 is Effects, 1 is Music.
    float buses[2] = {1, 1};
    float ducks[2] = {1, 1};
    bool paused = false;
};
// Never freed: sources destroyed during static teardown may still stop their voices.
AudioState& A() {
    static AudioState* a = new AudioState;
    return *a;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Comes before the swap, while the backend that issued the voice ids still exists.
    AudioSystem::StopAll();
    auto& a = A();
    // The old backend goes first: a device may only be open once.
    a.backend.reset();
    a.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    a.backend->SetAllPaused(a.paused);
    for (auto& [name, clip] : a.clips) a.backend->Prepare(clip);
}

AudioBackend& Audio::backend() {
    return *A().backend;
}

NullAudioBackend* Audio::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(A().backend.get());
}

void Audio::RegisterClip(const std::string& name, AudioClipPtr clip) {
    if (!clip || name.empty()) {
        Log::Error("Audio: cannot register clip \"{}\": {}", name, clip ? "it has no name" : "no clip given");
        return;
    }
    if (clip->name != name)
        Log::Warning("Audio: clip \"{}\" registered as \"{}\"; plays are reported by the clip's own name",
                     clip->name, name);
    auto& a = A();
    // Prepared before the move below, which leaves clip empty.
    a.backend->Prepare(clip);
    a.clips.insert_or_assign(name, std::move(clip));
}

AudioClipPtr Audio::FindClip(std::string_view name) {
    auto& a = A();
    auto it = a.clips.find(name);
    return it == a.clips.end() ? nullptr : it->second;
}

void Audio::Reset() {
    AudioSystem::StopAll();
    auto& a = A();
    a.backend.reset();
    a.backend = std::make_unique<NullAudioBackend>();
    a.clips.clear();
    a.buses[0] = a.buses[1] = 1;
    a.ducks[0] = a.ducks[1] = 1;
    a.paused = false;
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
    A().buses[static_cast<int>(bus)] = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::ApplyVolumes();
}

float Audio::BusVolume(AudioBus bus) {
    return A().buses[static_cast<int>(bus)];
}

void Audio::SetBusDuck(AudioBus bus, float gain) {
    float& d = A().ducks[static_cast<int>(bus)];
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Compared after clamping, so 1.5 on a bus already at 1 returns here and a repeated gain costs
    // no volume pass.
    if (d == gain) return;
    d = gain;
    AudioSystem::ApplyVolumes();
}

float Audio::BusDuck(AudioBus bus) {
    return A().ducks[static_cast<int>(bus)];
}

void Audio::SetPaused(bool paused) {
    auto& a = A();
    // The backend hears only changes, so pauses do not nest: after two pauses one resume is
    // enough.
    if (a.paused == paused) return;
    a.paused = paused;
    a.backend->SetAllPaused(paused);
}

bool Audio::paused() {
    return A().paused;
}

}  // namespace engine
