#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioListener;

// Plays clips from a place in the scene.
//
// A source has one main voice (Play/Stop/Pause, tracked by isPlaying and time) and any number of
// overlapping one-shots (PlayOnce), which play to their end unless the source is stopped,
// disabled or destroyed. isPlaying is about the main voice only. Clocks run on unscaled time through
// AudioSystem::Advance; a non-looping clip stops by itself once its length has passed.
//
// Settings that reach voices already sounding go through setters (clip, volume, mute); the plain
// fields are read when a voice starts (loop) or every frame (autoPlay on enable, the 3-D values).
// Setting a different clip stops the main voice. Enabling a source with autoPlay and a clip
// plays it; disabling it stops everything.
class AudioSource : public Component {
public:
    AudioSource();
    // Copies the settings; the copy is silent until played.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]; one-shots follow, scaled
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    AudioBus bus() const { return bus_; }
    void SetBus(AudioBus bus);  // what reaches the backend is volume times the bus volume

    bool loop = false;
    bool autoPlay = true;
    float spatial = 0;  // 0 plain stereo, 1 fully 3-D
    float minDistance = 1;
    float maxDistance = 500;

    // Starts the clip from the beginning (restarting it if it plays). No clip: nothing.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void Resume();
    // Overlapping play of clip at volume * volumeScale; no clip: nothing.
    void PlayOnce(AudioClipPtr clip, float volumeScale = 1);

    bool isPlaying() const { return voice_ != kNoVoice && !paused_; }
    bool isPaused() const { return voice_ != kNoVoice && paused_; }
    float time() const { return static_cast<float>(time_); }
    VoiceId voice() const { return voice_; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float scale;
        double remaining;
        bool paused;
    };

    bool CanPlay() const;
    VoiceRequest Request(const AudioClipPtr& clip, float volume, bool loopVoice, bool oneShot) const;
    void Spatialize(const AudioListener* listener, float& gain, float& pan) const;
    void Advance(double dt, const AudioListener* listener);
    void StopMain();
    void ApplyVolume();
    float Mixed(float volume) const;

    AudioClipPtr clip_;
    float volume_ = 1;
    bool mute_ = false;
    AudioBus bus_ = AudioBus::Effects;

    VoiceId voice_ = kNoVoice;
    bool looping_ = false;  // loop as it was when the main voice started
    bool paused_ = false;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
    float gain_ = 1, pan_ = 0;  // last 3-D values sent to the backend
};

}  // namespace engine
