/*
 * Plays sound through SDL_mixer with one open device at a time. Short clips become chunks in the
 * device's format, decoded ahead on a worker thread or on first play, and are cached by clip
 * address. Streamed clips instead loop a silent chunk whose channel effect overwrites the silence
 * with music decoded on the audio thread. The worker shares only the job queue and the quit flag,
 * under the mutex; results come back through futures. A voice id counts as live while its channel
 * still names it as owner, so later calls look the voice up first and ignore stale ids.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/MixLimiter.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kFirstChannels = 32;
// 1024 frames of stereo 16-bit samples (1024 * 2 * 2), the same length as the buffer Open asks the
// device for.
constexpr int kSilenceBytes = 4096;
constexpr int kStopFadeMs = 12;  // a stopped sound ends this fast, not on a step
bool gOpen = false;
// Set by the first Open that finds the library; every call below runs on an open device.
const MixerLibrary* gMixer = nullptr;

// A chunk that owns its buffer, so Mix_FreeChunk releases both.
Mix_Chunk* OwnedChunk(Uint8* data, Uint32 bytes) {
    // SDL's allocator is needed here because Mix_FreeChunk gives both the struct and the buffer
    // back through SDL_free. The data belongs to this function from the call on, so it is freed on
    // failure too.
    auto* c = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!c) {
        SDL_free(data);
        return nullptr;
    }
    // Tells Mix_FreeChunk to free abuf as well; with 0 it would leave the buffer alone.
    c->allocated = 1;
    c->abuf = data;
    c->alen = bytes;
    c->volume = MIX_MAX_VOLUME;
    return c;
}

// Interleaved 16-bit samples at any rate and channel count, in the device's format.
Mix_Chunk* ConvertChunk(const int16_t* samples, size_t count, int channels, int rate) {
    // The count is in samples, not frames: one second of stereo at 48 kHz is 96000. Returns null
    // when the converter or the memory cannot be had.
    SDL_AudioStream* s = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, kFormat,
                                            kChannels, SdlMixerAudioBackend::kRate);
    if (!s) return nullptr;
    SDL_AudioStreamPut(s, samples, static_cast<int>(count * sizeof(int16_t)));
    // The resampler holds back the last samples until it is told no more are coming; without the
    // flush the clip would lose its tail, and the size asked for next would be short.
    SDL_AudioStreamFlush(s);
    const int bytes = SDL_AudioStreamAvailable(s);
    // At least one frame is allocated, so an empty conversion still yields a chunk, of length 0,
    // rather than looking like a failed allocation.
    auto* data = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(std::max(bytes, 4))));
    const int got = data ? SDL_AudioStreamGet(s, data, bytes) : 0;
    SDL_FreeAudioStream(s);
    if (!data) return nullptr;
    return OwnedChunk(data, static_cast<Uint32>(std::max(got, 0)));
}

}  // namespace

// The decoder of one playing stream; lives on the audio thread once its effect is registered.
struct SdlMixerAudioBackend::Stream {
    OggVorbisFile file;
    SDL_AudioStream* convert = nullptr;
    bool loop = false;
    bool ended = false;
    bool rewound = false;
    std::vector<int16_t> block;
    // The stream's level, set by the main thread and followed sample by sample, so a fade made of
    // one change a frame comes out as a smooth ramp.
    std::atomic<float> target{0};
    // Gain reached at the end of the last buffer. Only the audio thread touches it, so it needs no
    // atomic; starting from 0 makes a new stream ramp in.
    float level = 0;
    ~Stream() {
        if (convert) SDL_FreeAudioStream(convert);
    }
};

namespace {

using Stream = SdlMixerAudioBackend::Stream;

// Runs on the audio thread for each buffer of the channel. It decodes until the converter holds
// len bytes, replaces the silence in out with them, then applies the gain. After the end it keeps
// writing zeros, since the silent chunk loops until the channel is stopped.
void StreamEffect(int, void* out, int len, void* udata) {
    auto* s = static_cast<Stream*>(udata);
    const int channels = s->file.info().channels;
    while (!s->ended && SDL_AudioStreamAvailable(s->convert) < len) {
        int frames = s->file.Read(s->block.data(), static_cast<int>(s->block.size()) / channels);
        if (frames > 0) {
            SDL_AudioStreamPut(s->convert, s->block.data(),
                               frames * channels * static_cast<int>(sizeof(int16_t)));
            s->rewound = false;
        } else if (s->loop && !s->rewound && s->file.Rewind()) {
            // Straight on from the first frame: the track is made to loop without a seam. A file
            // with nothing to read after a rewind ends instead of spinning the audio thread.
            s->rewound = true;
        } else {
            // Pushes out the samples the resampler still holds, so the last moments of the track
            // are heard.
            SDL_AudioStreamFlush(s->convert);
            s->ended = true;
        }
    }
    // A failed get returns -1, which is taken as nothing and leaves the whole buffer to be zeroed.
    const int got = std::max(0, SDL_AudioStreamGet(s->convert, out, len));
    if (got < len) std::memset(static_cast<Uint8*>(out) + got, 0, static_cast<size_t>(len - got));
    auto* pcm = static_cast<int16_t*>(out);
    const int frames = len / (kChannels * static_cast<int>(sizeof(int16_t)));
    // Relaxed order is enough, as the float stands alone and guards no other data.
    const float to = s->target.load(std::memory_order_relaxed), from = s->level;
    for (int i = 0; i < frames; ++i) {
        // Counting from i + 1 lands exactly on the target at the last frame: from 0 to 1 over 4
        // frames gives 0.25, 0.5, 0.75, 1. The next buffer then carries on without a step.
        const float g = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
        for (int c = 0; c < kChannels; ++c) {
            int16_t& v = pcm[i * kChannels + c];
            v = static_cast<int16_t>(std::lround(v * g));
        }
    }
    s->level = to;
}

// Called with the finished mix of the channels; len is in bytes, so 4096 bytes are 1024 stereo
// frames.
void PostMix(void* udata, Uint8* stream, int len) {
    static_cast<MixLimiter*>(udata)->Process(reinterpret_cast<int16_t*>(stream),
                                             len / (kChannels * static_cast<int>(sizeof(int16_t))));
}

// The mixer calls this when the effect leaves its channel, by a halt, a finished fade or an
// unregister. It is the one place a registered stream is deleted.
void StreamDone(int, void* udata) {
    delete static_cast<Stream*>(udata);
}

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64; values outside are clamped.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Returns null on failure, with the reason in error if one was passed. The library stays loaded
// after a failure or a close, so a later Open reuses it.
std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlMixerAudioBackend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (gOpen) return fail("the sound device is already open");
    if (!gMixer) gMixer = MixerLibrary::Load(error);
    if (!gMixer) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("cannot start audio: ") + SDL_GetError());
    // No changes allowed: SDL converts to the device, and the mixer works in exactly this format.
    if (gMixer->OpenAudioDevice(kRate, kFormat, kChannels, 1024, nullptr, 0) != 0) {
        std::string why = std::string("cannot open the sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    gOpen = true;
    std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend);
    gMixer->AllocateChannels(kFirstChannels);
    // Kept the same length as the mixer's channel list; FreeChannel grows both together.
    b->owners_.assign(kFirstChannels, kNoVoice);
    auto* zeros = static_cast<Uint8*>(SDL_calloc(1, kSilenceBytes));
    b->silence_ = zeros ? OwnedChunk(zeros, kSilenceBytes) : nullptr;
    b->limiter_ = std::make_unique<MixLimiter>(kRate);
    // The hook holds a bare pointer to the limiter, so the destructor must unhook it before the
    // members go.
    gMixer->SetPostMix(PostMix, b->limiter_.get());
    return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    // The worker empties the queue before it exits, so the futures read below are ready and get()
    // does not block.
    if (worker_.joinable()) worker_.join();
    gMixer->SetPostMix(nullptr, nullptr);
    gMixer->HaltChannel(-1);  // frees the streams through their done callbacks
    for (auto& [clip, cached] : chunks_) {
        if (Mix_Chunk* chunk = cached.decoded.get().chunk) gMixer->FreeChunk(chunk);
        for (auto& [step, chunk] : cached.pitched) gMixer->FreeChunk(chunk);
    }
    for (Mix_Chunk* chunk : retired_) gMixer->FreeChunk(chunk);
    if (silence_) gMixer->FreeChunk(silence_);
    gMixer->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

// Uses nothing but its argument, which is why both the worker and the main thread may run it. A
// clip with neither path nor samples gives a null chunk and no error.
SdlMixerAudioBackend::Decoded SdlMixerAudioBackend::Decode(const AudioClip& clip) {
    Decoded out;
    if (!clip.path.empty()) {
        if (auto d = OggVorbisFile::Decode(clip.path, &out.error)) {
            std::vector<int16_t> pcm(d->samples.size());
            // The clamp comes first because decoded floats can pass 1.0 and would not fit 16 bits:
            // 1.2 becomes 32767.
            std::transform(d->samples.begin(), d->samples.end(), pcm.begin(), [](float f) {
                return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
            });
            out.chunk = ConvertChunk(pcm.data(), pcm.size(), d->info.channels, d->info.sampleRate);
        }
    } else if (clip.hasSamples()) {
        std::vector<int16_t> pcm = clip.ToInt16();
        out.chunk = ConvertChunk(pcm.data(), pcm.size(), 1, clip.sampleRate);
    }
    return out;
}

void SdlMixerAudioBackend::Work() {
    for (;;) {
        Job job;
        bool quitting;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            // The wait ends with an empty queue only when quitting, so this is the sole way out.
            // Decoding happens after the lock is released, so Queue is not held up by it.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            quitting = quit_;
        }
        // Every promise is kept; on the way out without decoding, so closing never waits for it.
        job.promise.set_value(quitting ? Decoded{} : Decode(*job.clip));
    }
}

// Sets the chunks aside instead of freeing them, since a channel may still be playing one. Callers
// erase the cache entry straight after. get() does not wait: a queued job holds its clip, so a
// clip that has expired has already been decoded.
void SdlMixerAudioBackend::Retire(CachedChunk& cached) {
    if (Mix_Chunk* chunk = cached.decoded.get().chunk) retired_.push_back(chunk);
    for (auto& [step, chunk] : cached.pitched) retired_.push_back(chunk);
    cached.pitched.clear();
}

Mix_Chunk* SdlMixerAudioBackend::PitchedChunk(const AudioClipPtr& clip, Mix_Chunk* base, float pitch) {
    // Pitch is rounded to 48 steps an octave, a quarter of a semitone each, so slightly varied
    // pitches share a chunk: 1.005 rounds to step 0 and plays the base, 2.0 is step 48. Pitch must
    // be above zero for the logarithm.
    const int step = static_cast<int>(std::lround(48 * std::log2(pitch)));
    if (step == 0 || !base) return base;
    auto it = chunks_.find(clip.get());
    if (it == chunks_.end()) return base;
    auto& pitched = it->second.pitched;
    if (auto p = pitched.find(step); p != pitched.end()) return p->second;
    // Read as if recorded at a rate `pitch` times the device's, it comes out that much higher.
    const int rate = static_cast<int>(std::lround(kRate * std::exp2(step / 48.0)));
    Mix_Chunk* made = ConvertChunk(reinterpret_cast<const int16_t*>(base->abuf), base->alen / sizeof(int16_t),
                                   kChannels, rate);
    // Better the sound at its normal pitch than none.
    if (!made) return base;
    pitched[step] = made;
    return made;
}

// Drops cache entries whose clip is gone, then frees those retired chunks that no channel is
// playing. Mix_FreeChunk would cut off a channel still using the chunk.
void SdlMixerAudioBackend::ForgetExpired() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Retire(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
    // A one-shot may outlive its clip; its chunk goes only once the channel is done with it.
    std::erase_if(retired_, [&](Mix_Chunk* chunk) {
        // Playing is checked as well because a finished channel can still report its last chunk.
        for (size_t ch = 0; ch < owners_.size(); ++ch)
            if (gMixer->Playing(static_cast<int>(ch)) && gMixer->GetChunk(static_cast<int>(ch)) == chunk)
                return false;
        gMixer->FreeChunk(chunk);
        return true;
    });
}

void SdlMixerAudioBackend::FinishPreparing() {
    for (auto& [clip, cached] : chunks_) cached.decoded.wait();
}

// Starts decoding a clip in the background; queuing one that is already cached does nothing.
void SdlMixerAudioBackend::Queue(const AudioClipPtr& clip) {
    ForgetExpired();
#ifdef __EMSCRIPTEN__
    // A page has no threads to decode on ahead; each clip is decoded when it is first played.
    (void)clip;
    return;
#endif
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (it->second.clip.lock() == clip) return;
        // A different clip now lives at the old one's address.
        Retire(it->second);
        chunks_.erase(it);
    }
    Job job{clip, {}};
    // The future is taken before the job, promise included, is moved into the queue. The entry
    // holds the clip weakly, so caching does not keep it alive.
    chunks_[clip.get()] = CachedChunk{clip, job.promise.get_future().share(), false, {}};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

// Returns the clip's chunk, or null if it could not be decoded. A clip still in the worker's hands
// makes this wait; one never queued is decoded here, on the caller's thread.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    auto it = chunks_.find(clip.get());
    if (it == chunks_.end() || it->second.clip.lock() != clip) {
        if (it != chunks_.end()) {
            Retire(it->second);
            chunks_.erase(it);
        }
        // An already fulfilled promise lets clips decoded here and on the worker share one kind of
        // entry.
        std::promise<Decoded> now;
        now.set_value(Decode(*clip));
        it = chunks_.emplace(clip.get(), CachedChunk{clip, now.get_future().share(), false, {}}).first;
    }
    const Decoded& d = it->second.decoded.get();
    if (!d.error.empty() && !it->second.reported) {
        Log::Error("Audio: clip \"{}\": {}", clip->name, d.error);
        it->second.reported = true;
    }
    return d.chunk;
}

void SdlMixerAudioBackend::Prepare(const AudioClipPtr& clip) {
    // Streamed clips are decoded as they play, so there is nothing to prepare.
    if (clip && !clip->streamed) Queue(clip);
}

// Paused and fading channels count as playing, so they are passed over. When none is idle the
// count doubles up to the limit, 32 to 64 for instance, and the first new channel is returned; -1
// means the limit is reached.
int SdlMixerAudioBackend::FreeChannel() {
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (!gMixer->Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    if (owners_.size() >= static_cast<size_t>(kMaxChannels)) return -1;
    const size_t grown = std::min(owners_.size() * 2, static_cast<size_t>(kMaxChannels));
    gMixer->AllocateChannels(static_cast<int>(grown));
    const int first = static_cast<int>(owners_.size());
    owners_.resize(grown, kNoVoice);
    return first;
}

// The clip must not be null. An id is returned and a voice stored even when nothing can sound, so
// callers need no special case for a failed clip or full channels.
VoiceId SdlMixerAudioBackend::Play(const VoiceRequest& r) {
    const VoiceId id = next_++;
    Voice v;
    v.volume = r.volume;
    v.mute = r.mute;
    v.gain = r.gain;
    v.pan = r.pan;
    v.positional = r.positional;

    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<Stream> stream;
    if (r.clip->streamed) {
        stream = std::make_unique<Stream>();
        std::string error;
        if (stream->file.Open(r.clip->path, &error)) {
            const auto& info = stream->file.info();
            stream->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info.channels),
                                                 info.sampleRate, kFormat, kChannels, kRate);
            stream->block.resize(static_cast<size_t>(2048 * info.channels));
            stream->loop = r.loop;
            // Without a converter the chunk stays null, so the effect never runs on a stream that
            // lacks one.
            if (stream->convert) chunk = silence_;
        } else {
            Log::Error("Audio: clip \"{}\": {}", r.clip->name, error);
        }
    } else {
        chunk = ChunkFor(r.clip);
        if (r.oneShot && r.pitch != 1) chunk = PitchedChunk(r.clip, chunk, r.pitch);
    }

    if (chunk) {
        const int ch = FreeChannel();
        if (ch < 0) {
            if (!warnedFull_)
                Log::Warning("Audio: all {} channels are busy; a sound is dropped", kMaxChannels);
            warnedFull_ = true;
        } else {
            // The channel's last sound has ended, so its old voice goes before the channel gets a
            // new owner.
            if (VoiceId old = owners_[static_cast<size_t>(ch)]; old != kNoVoice) voices_.erase(old);
            owners_[static_cast<size_t>(ch)] = id;
            v.channel = ch;
            gMixer->UnregisterAllEffects(ch);
            if (stream) {
                v.stream = stream.get();
                // Ownership passes to the mixer, and v.stream only borrows. Registering before
                // ApplyPan matters: effects run in order, and panning must act on the decoded
                // music, not on the silence it replaces.
                gMixer->RegisterEffect(ch, StreamEffect, StreamDone, stream.release());
            }
            ApplyPan(v);
            // Silent until the pause state is right, so a held voice does not sound for a buffer.
            gMixer->Volume(ch, 0);
            // The silent chunk loops for as long as the stream lives; the stream's own looping is
            // done by rewinding in StreamEffect.
            gMixer->PlayChannelTimed(ch, chunk, (r.loop || chunk == silence_) ? -1 : 0, -1);
            // Must follow the play call, since the mixer ignores a pause on an idle channel and
            // starts each sound unpaused.
            ApplyPause(v);
            ApplyVolume(v);
        }
    }
    voices_[id] = v;
    return id;
}

// The pointer is good until voices_ drops the entry, and a call may itself erase a stale one.
SdlMixerAudioBackend::Voice* SdlMixerAudioBackend::Find(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    const int ch = it->second.channel;
    if (ch >= 0 && owners_[static_cast<size_t>(ch)] != id) {
        voices_.erase(it);  // its channel went to another voice
        return nullptr;
    }
    return &it->second;
}

// Unknown or stale ids are ignored. A fading channel has no owner but still plays, so FreeChannel
// leaves it alone until the fade is over.
void SdlMixerAudioBackend::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    if (v->channel >= 0) {
        // A held channel is silent anyway, and would hold its fade too.
        if (v->paused || allPaused_)
            gMixer->HaltChannel(v->channel);
        else
            gMixer->FadeOutChannel(v->channel, kStopFadeMs);
        owners_[static_cast<size_t>(v->channel)] = kNoVoice;
    }
    voices_.erase(id);
}

void SdlMixerAudioBackend::Release(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    // A one-shot the engine is done with plays out to its last sample; its channel frees itself.
    if (v->channel >= 0 && (v->stream || gMixer->Paused(v->channel))) {
        Stop(id);
        return;
    }
    // From here on the sound is on its own; volume, pan and pause calls with this id no longer
    // reach it.
    if (v->channel >= 0) owners_[static_cast<size_t>(v->channel)] = kNoVoice;
    voices_.erase(id);
}

void SdlMixerAudioBackend::ApplyVolume(const Voice& v) const {
    if (v.channel < 0) return;
    const float level = v.mute ? 0.0f : std::clamp(v.volume * v.gain, 0.0f, 1.0f) * MixLimiter::kHeadroom;
    if (v.stream) {
        // StreamEffect ramps to this level itself, so the channel stays at full volume; otherwise
        // the gain would be applied twice.
        v.stream->target.store(level, std::memory_order_relaxed);
        gMixer->Volume(v.channel, MIX_MAX_VOLUME);
    } else {
        gMixer->Volume(v.channel, MixVolume(level));
    }
}

void SdlMixerAudioBackend::ApplyPan(const Voice& v) const {
    if (v.channel < 0 || !v.positional) return;
    const float p = std::clamp(v.pan, -1.0f, 1.0f);
    // Only the far side is turned down: pan 0.5 gives left 128 and right 255, and centre leaves
    // both at 255.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    gMixer->SetPanning(v.channel, left, right);
}

void SdlMixerAudioBackend::ApplyPause(const Voice& v) const {
    if (v.channel < 0) return;
    // Either flag holds the voice, so lifting the global pause does not wake a voice paused by
    // itself.
    if (v.paused || allPaused_)
        gMixer->Pause(v.channel);
    else
        gMixer->Resume(v.channel);
}

void SdlMixerAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->volume = volume;
        ApplyVolume(*v);
    }
}

void SdlMixerAudioBackend::SetMute(VoiceId id, bool mute) {
    if (Voice* v = Find(id)) {
        v->mute = mute;
        ApplyVolume(*v);
    }
}

void SdlMixerAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) {
        v->paused = paused;
        ApplyPause(*v);
    }
}

// Pan is stored for any voice, but ApplyPan acts only on positional ones; gain affects both kinds.
void SdlMixerAudioBackend::SetSpatial(VoiceId id, float gain, float pan) {
    if (Voice* v = Find(id)) {
        v->gain = gain;
        v->pan = pan;
        ApplyVolume(*v);
        ApplyPan(*v);
    }
}

void SdlMixerAudioBackend::SetAllPaused(bool paused) {
    // Set before the loop because ApplyPause reads it; voices started later pick it up in Play.
    allPaused_ = paused;
    for (auto it = voices_.begin(); it != voices_.end();) {
        const VoiceId id = it->first;
        // Stepped forward first, because Find may erase the entry and leave an iterator to it
        // invalid.
        ++it;
        if (Voice* v = Find(id)) ApplyPause(*v);
    }
}

}  // namespace engine
