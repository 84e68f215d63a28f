#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/AudioEnums.h"

namespace engine {
class AudioSource;
}

namespace game {

// A player of short effects, on a child of the SoundManager; also the base of Music.
//
// The player owns a pool of SourceCount audio sources, built by Init under its own node. Only the
// current source is used: it carries the player's volume, and its mute flag is the player's on/off
// switch (set by UpdateVolume alone). Play requests while it is muted are ignored. Effects are
// overlapping one-shots on the current source, so they never cut each other off and create no
// objects; positional effects go through SoundManager::PlayClip instead.
//
// Clips are looked up by their exact name among Sources; the first clip of a name wins.
class Sound : public engine::Component {
public:
    Sound() = default;
    // Copies the settings; the copy has no pool until its Init.
    Sound(const Sound& other);

    float Scale = 1;
    int SourceCount = 1;
    std::vector<engine::AudioClipPtr> Sources;
    std::vector<engine::Ref<engine::AudioSource>> MyList;

    int CurSoruceIndex() const { return mCurSoruceIndex; }
    // An index past the pool stores 0, so advancing past the last source wraps to the first.
    void SetCurSoruceIndex(int value);
    const std::map<std::string, engine::AudioClipPtr, std::less<>>& SourceDic();

    // Null before Init or once the source's object is gone.
    virtual engine::AudioSource* CurSource() const;
    virtual engine::AudioSource* CreateSource();
    // Rebuilds the pool (old sources are destroyed) and applies the switch.
    virtual void Init(eSoundStateType type);
    // Null for an empty name or one no clip has (case counts).
    virtual engine::AudioClipPtr FindClip(std::string_view clipName);
    virtual void UpdateSound();
    virtual void Play(std::string_view clipName);
    virtual void Play(std::string_view clipName, float volume);
    virtual void Play(std::string_view clipName, const engine::Vec3& position);
    virtual void Play(std::string_view clipName, const engine::Vec3& position, float volume);
    // The current source's main voice plays and the switch is ON.
    virtual bool IsPlay(eSoundStateType type);
    // Stops the current source and clears its clip.
    virtual void Stop();
    // Volume Scale when ON, else 0 and muted; the current source only.
    virtual void UpdateVolume(eSoundStateType type);

    // An effect made in several takes varies from play to play: another take each time (never the
    // one just heard), a pitch within kPitchSemitones and a level within kLevelDb under its own.
    static constexpr float kPitchSemitones = 1.5f;
    static constexpr float kLevelDb = 4.0f;

protected:
    // The current source when it exists and is not muted.
    engine::AudioSource* AudibleSource() const;
    // Plays the effect once on source, varied when it has takes.
    void PlayEffect(engine::AudioSource* source, std::string_view clipName, float volume);

    int mCurSoruceIndex = 0;
    std::optional<std::map<std::string, engine::AudioClipPtr, std::less<>>> mSourceDic;
    std::map<std::string, int, std::less<>> lastTake_;
    uint64_t variety_ = 0x2545F4914F6CDD1Dull;  // its own numbers: a seeded game's sequence stays its own
};

}  // namespace game
