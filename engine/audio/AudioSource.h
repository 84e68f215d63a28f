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
// AudioSystem::Advance; once a non-looping clip's length has passed the source lets go of its voice,
// which the backend plays out to its last sample.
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
    // The same, faded: Pause(s) lowers everything the source plays to silence over s seconds of
    // real time and holds it there; Resume(s) carries on from the held place and rises back over s.
    // The source counts as paused from the call on; a resume during the fade-out turns it round.
    void Pause(float fadeSeconds);
    void Resume(float fadeSeconds);
    // Overlapping play of clip at volume * volumeScale, at `pitch` times its rate; no clip: nothing.
    void PlayOnce(AudioClipPtr clip, float volumeScale = 1, float pitch = 1);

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
    void Unhold();  // the backend half of Resume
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
    float fade_ = 1;            // of a faded pause or resume, on top of the volume
    float fadeRate_ = 0;        // per second; 0 when no fade runs
    bool pausing_ = false;      // fading out towards a pause the backend has not been told of yet
};

}  // namespace engine
