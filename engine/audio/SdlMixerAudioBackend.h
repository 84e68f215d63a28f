#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The real sound: voices mixed by SDL_mixer on the default output device.
//
//   std::string error;
//   if (auto b = SdlMixerAudioBackend::Open(&error)) Audio::SetBackend(std::move(b));
//   else Log::Warning("no sound: {}", error);
//
// Rules worth knowing before touching it:
// - One voice is one mixer channel. Channels are taken from a pool that grows on demand up to
//   kMaxChannels; a channel that ended by itself may be handed to a new voice, so every call
//   checks that its voice still owns the channel before touching it.
// - Short clips are decoded whole into chunks in the device's format on Prepare (or on first play).
//   Streamed clips (the long music tracks) are decoded while they play: the channel plays a looped
//   block of silence and a channel effect overwrites it with the next stretch of the file, so
//   SDL_mixer's own volume and panning apply after it and two pieces can cross-fade. A stream's
//   decoder belongs to the audio thread once registered and is freed by the effect's done callback.
// - No timing lives here: fades and clip ends are the engine's (AudioSource and Music).
// - Only one instance may be open at a time (SDL_mixer has one device).
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxChannels = 128;

    // Null, with the reason in error, when there is no usable output device.
    static std::unique_ptr<SdlMixerAudioBackend> Open(std::string* error);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void Prepare(const AudioClipPtr& clip) override;
    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetSpatial(VoiceId voice, float gain, float pan) override;
    void SetAllPaused(bool paused) override;

    int channelCount() const { return static_cast<int>(owners_.size()); }

private:
    SdlMixerAudioBackend() = default;

    struct Voice {
        int channel = -1;  // -1: a voice that plays nothing (a clip without sound)
        float volume = 1;
        bool mute = false;
        float gain = 1;
        float pan = 0;
        bool positional = false;
        bool paused = false;
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // null: the clip has no sound (reported once)
    };

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int FreeChannel();
    Voice* Find(VoiceId id);
    void ApplyVolume(const Voice& v) const;
    void ApplyPan(const Voice& v) const;
    void ApplyPause(const Voice& v) const;

    std::map<const AudioClip*, CachedChunk> chunks_;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> owners_;  // per channel: the voice playing on it, or kNoVoice
    Mix_Chunk* silence_ = nullptr;
    bool allPaused_ = false;
    bool warnedFull_ = false;
    VoiceId next_ = 1;
};

}  // namespace engine
