/*
 * Stands in for a sound device by keeping books: Play logs a start and opens an entry in voices_,
 * the setters change that entry, and Stop logs its last state and removes it. Ids count up from 1
 * and are not reused, so a late call with an old id cannot reach a newer voice.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

VoiceId NullAudioBackend::Play(const VoiceRequest& r) {
    // A request without a clip is still recorded and given an id, with an empty name and path.
    const std::string& name = r.clip ? r.clip->name : std::string();
    plays_.push_back({name, r.volume, r.loop, r.oneShot, r.positional, Time::frameCount(), r.mute,
                      r.clip ? r.clip->path : std::string(), r.pitch});
    VoiceId id = next_++;
    voices_[id] = Voice{name, r.volume, r.mute, r.loop, r.oneShot, r.positional, false, r.gain, r.pan};
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    // An unknown or already stopped id is ignored, so stopping twice leaves one record.
    if (it == voices_.end()) return;
    // Must come before the erase, since the record is read from the entry.
    stops_.push_back({it->second.clip, it->second.volume, it->second.oneShot, Time::frameCount()});
    voices_.erase(it);
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}
void NullAudioBackend::SetMute(VoiceId voice, bool mute) {
    if (Voice* v = Find(voice)) v->muted = mute;
}
void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Find(voice)) v->paused = paused;
}
void NullAudioBackend::SetSpatial(VoiceId voice, float gain, float pan) {
    if (Voice* v = Find(voice)) {
        v->gain = gain;
        v->pan = pan;
    }
}

int NullAudioBackend::Count(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](auto& p) { return p.clip == clip; }));
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// Looks at current voices rather than the history, so a stopped voice drops out while a paused one
// still counts.
int NullAudioBackend::CountVoices(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.second.clip == clip; }));
}

// The prepared names and the id counter are kept as well.
void NullAudioBackend::Clear() {
    plays_.clear();
    stops_.clear();
}

}  // namespace engine
