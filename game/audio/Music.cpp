/*
 * Plays looping music on the source pool inherited from Sound and changes pieces by fading the old
 * source out while the next one fades in. Play and Stop start the fades as routines and keep their
 * handles in fades_, which StopFades cancels and empties before new ones begin. Init must have
 * built the pool first, or no fade is started.
 */
#include "game/audio/Music.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ScalarMath.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "game/audio/AudioClipFieldCodec.h"

namespace game {

namespace {
// A fade time of zero or less counts as finished at once, which also avoids dividing by zero. With
// fadeTime 2, an elapsed 0.5 gives 0.25.
float Progress(float elapsed, float fadeTime) {
    return fadeTime > 0 ? std::min(1.0f, elapsed / fadeTime) : 1.0f;
}
}  // namespace

Music::Music(const Music& other)
    : Sound(other), FadeOutTime(other.FadeOutTime), FadeInTime(other.FadeInTime) {}

engine::AudioSource* Music::CreateSource() {
    engine::AudioSource* source = Sound::CreateSource();
    source->loop = true;
    source->SetBus(engine::AudioBus::Music);
    return source;
}

void Music::StopFades() {
    for (auto handle : fades_) StopRoutine(handle);
    fades_.clear();
}

void Music::Play(std::string_view clipName, float volume) {
    if (!AudibleSource()) return;
    StopFades();
    if (engine::AudioSource* old = CurSource(); old->isPlaying()) {
        const int previous = CurSoruceIndex();
        // In a pool of two, moving on from index 1 asks for 2, which is stored as 0.
        SetCurSoruceIndex(previous + 1);
        // With a pool of one the new piece takes over the same source: fading it out as well would
        // fight the fade-in and end by stopping the new piece.
        if (CurSoruceIndex() != previous) fades_.push_back(StartRoutine(FadeOut(old, FadeOutTime)));
    }
    engine::AudioSource* source = CurSource();
    engine::AudioClipPtr clip = FindClip(clipName);
    // An unknown name gives a null clip and no fade-in, though a fade-out started above still
    // runs.
    source->SetClip(clip);
    if (clip) fades_.push_back(StartRoutine(FadeIn(source, FadeInTime, volume)));
}

void Music::Stop(float fadeoutTime) {
    StopFades();
    if (engine::AudioSource* source = CurSource())
        fades_.push_back(StartRoutine(FadeOut(source, fadeoutTime)));
}

engine::Routine Music::FadeOut(engine::Ref<engine::AudioSource> source, float fadeTime) {
    if (!source) co_return;
    const float start = source->volume();
    float elapsed = 0;
    // The source may be destroyed during the wait, so the reference is tested again each frame.
    while (source) {
        if (source->volume() <= 0) {
            source->SetVolume(0);
            source->Stop();
            co_return;
        }
        source->SetVolume(engine::math::Lerp(start, 0.0f, Progress(elapsed, fadeTime)));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Routine Music::FadeIn(engine::Ref<engine::AudioSource> source, float fadeTime, float volume) {
    if (!source) co_return;
    // A source holds volumes in 0..1; a higher target would never be reached.
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Silenced before Play, so the piece does not start at the volume the source had before.
    source->SetVolume(0);
    source->Play();
    float elapsed = 0;
    while (source) {
        if (source->volume() >= volume) {
            source->SetVolume(volume);
            co_return;
        }
        source->SetVolume(std::min(volume, engine::math::Lerp(0.0f, volume, Progress(elapsed, fadeTime))));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

DESKRAID_COMPONENT(Music, Sound, DESKRAID_FIELD(FadeOutTime), DESKRAID_FIELD(FadeInTime))

}  // namespace game
