#pragma once
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixLimiter;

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
// - Short clips are decoded whole into chunks in the device's format. Prepare queues the decoding
//   on a worker thread, so loading every effect costs the start-up next to nothing; a first play
//   waits for its clip if the worker has not got to it yet, and decodes on the spot a clip never
//   prepared. The worker only decodes (no SDL_mixer calls, no logging); a decoding error is logged
//   on the main thread when the clip is first played. A chunk whose clip is gone is freed once no
//   channel plays it, since a one-shot may outlive its clip.
// - Streamed clips (the long music tracks) are decoded while they play: the channel plays a looped
//   block of silence and a channel effect overwrites it with the next stretch of the file, so
//   SDL_mixer's own volume and panning apply after it and two pieces can cross-fade. A stream's
//   decoder belongs to the audio thread once registered and is freed by the effect's done callback.
// - No timing lives here: fades and clip ends are the engine's (AudioSource and Music). A one-shot
//   the engine releases still plays to its last sample; a stopped voice fades out over a few
//   milliseconds instead of ending on a step.
// - A one-shot's pitch is a resampled copy of its chunk, rounded to a quarter semitone.
// - Every voice enters the mix with MixLimiter::kHeadroom and the sum goes through a MixLimiter, so
//   the limiter's output never reaches full scale. A stream applies its volume itself, sample by sample.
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
    void Release(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetSpatial(VoiceId voice, float gain, float pan) override;
    void SetAllPaused(bool paused) override;

    // The decoder of one playing stream (defined with the backend).
    struct Stream;

    int channelCount() const { return static_cast<int>(owners_.size()); }
    // Blocks until every clip handed to Prepare so far is decoded.
    void FinishPreparing();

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
        Stream* stream = nullptr;  // the audio thread's, alive while the voice owns its channel
    };
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // null: the clip has no sound
        std::string error;
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        std::shared_future<Decoded> decoded;
        bool reported = false;
        std::map<int, Mix_Chunk*> pitched;  // by quarter semitones off the clip's own pitch
    };
    struct Job {
        AudioClipPtr clip;
        std::promise<Decoded> promise;
    };

    static Decoded Decode(const AudioClip& clip);
    void Work();
    void Queue(const AudioClipPtr& clip);
    // Drops the chunks of clips nobody holds any more, once no channel plays them.
    void ForgetExpired();
    void Retire(CachedChunk& cached);
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    // The clip's chunk played faster or slower, made on first use and kept with the clip's.
    Mix_Chunk* PitchedChunk(const AudioClipPtr& clip, Mix_Chunk* base, float pitch);
    int FreeChannel();
    Voice* Find(VoiceId id);
    void ApplyVolume(const Voice& v) const;
    void ApplyPan(const Voice& v) const;
    void ApplyPause(const Voice& v) const;

    std::map<const AudioClip*, CachedChunk> chunks_;
    std::map<VoiceId, Voice> voices_;
    std::vector<Mix_Chunk*> retired_;  // of forgotten clips, freed once no channel plays them
    std::vector<VoiceId> owners_;      // per channel: the voice playing on it, or kNoVoice
    Mix_Chunk* silence_ = nullptr;
    std::unique_ptr<MixLimiter> limiter_;
    bool allPaused_ = false;
    bool warnedFull_ = false;
    VoiceId next_ = 1;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;  // guarded by mutex_
    bool quit_ = false;     // guarded by mutex_
};

}  // namespace engine
