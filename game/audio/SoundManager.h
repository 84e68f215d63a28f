#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Ref.h"
#include "game/audio/Music.h"
#include "game/audio/Sound.h"
#include "game/foundation/AudioEnums.h"
#include "game/foundation/DontDestroy.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

// Every sound of the game goes through here: effects by eSoundType on m_Sound, music by eBGMType on
// m_Music; a value's name is the name of the clip played. Both players come from the template
// "Prefab/SoundManager" and have no sources until Init, which reads the profile's switches. While a
// switch is off its player ignores requests.
//
// Fanfares and result stings duck the music while they sound.
//
// The static helpers make free-standing sources: a positional one-shot that removes itself after
// its clip, and loop sounds that remove themselves after a play time or belong to the caller.
class SoundManager : public DontDestroy<SoundManager> {
public:
    engine::Ref<Music> m_Music;
    engine::Ref<Sound> m_Sound;

    // Builds both pools from the profile's MusicState and SoundState; calling it again rebuilds them.
    void Init();

    void PlayBGM(eBGMType type, float volume);
    void StopBGM(float fadeoutTime);
    // PlayBGM unless that piece is already the one playing, so a screen can ask for its music
    // without restarting it.
    void PlayBGMOnce(eBGMType type, float volume);
    void PlaySound(eSoundType type);
    void PlaySound(eSoundType type, float volume);
    void PlaySound(eSoundType type, const engine::Vec3& position);
    void PlaySound(eSoundType type, const engine::Vec3& position, float volume);
    // A loop sound of the effect (see the static form). With effects off the source is created muted,
    // so the caller still gets the object it has to remove.
    engine::AudioSource* PlayLoopSound(eSoundType type, float playTime, float volume);
    engine::AudioClipPtr FindSoundClip(eSoundType type);
    void UpdateMusicVolume(eSoundStateType type);
    void UpdateSoundVolume(eSoundStateType type);

    // A fully 3-D one-shot at position ("One shot audio", distances 2..5), removed after the clip's
    // length. No clip: nothing is created and null is returned.
    static engine::AudioSource* PlayClip(const engine::AudioClipPtr& clip, const engine::Vec3& position,
                                         float volume);
    // A looping source of its own; removed after playTime seconds when playTime > 0, else the caller's
    // to remove. Without a clip the source is still made, silent.
    static engine::AudioSource* PlayLoopSound(const engine::AudioClipPtr& clip, float playTime, float volume);
    // An object with an audio source at the root of the active scene.
    static engine::AudioSource* CreateSoundSource();
    // The same under parent, at its origin.
    static engine::AudioSource* CreateAttachSoundSource(engine::Transform* parent);
    // The same, fully 3-D with distances 2..5 and volume 1.
    static engine::AudioSource* CreateAttach3DSoundSource(engine::Transform* parent);

private:
    // Fanfares and result stings lower the music for their length.
    void DuckFor(eSoundType type);
};

}  // namespace game
