/*
 * Turns a source's settings into backend voices and runs a clock of its own for each, because it
 * does not ask the backend whether a voice has ended. Play and PlayOnce build their requests
 * through the same helper, while the setters store a value and push it to voices already sounding.
 * Advance moves the clocks, lets go of finished voices, steps a running fade and then sends
 * distance gain and pan if they changed. A voice that is stopped or released must also be dropped
 * from voice_ or oneShots_, or later updates would go to an id the source no longer holds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Float frame times add up a hair short; a clip counts as over this close to its end.
constexpr double kEndTolerance = 1e-5;
}  // namespace

AudioSource::AudioSource() {
    AudioSystem::Add(this);
}

// The voice id, one-shots, clock and fade keep their defaults: with a copied voice_, two sources
// would control, and stop, the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      loop(o.loop),
      autoPlay(o.autoPlay),
      spatial(o.spatial),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      clip_(o.clip_),
      volume_(o.volume_),
      mute_(o.mute_),
      bus_(o.bus_) {
    AudioSystem::Add(this);
}

AudioSource::~AudioSource() {
    // Without this a looping voice would play on with no source left to stop it.
    Stop();
    AudioSystem::Remove(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves the main voice running. One-shots play on even through a
    // real change, as each was started with its own clip.
    if (clip == clip_) return;
    StopMain();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetBus(AudioBus bus) {
    if (bus == bus_) return;
    bus_ = bus;
    ApplyVolume();
}

float AudioSource::Mixed(float volume) const {
    return std::min(1.0f, volume) * Audio::BusVolume(bus_) * Audio::BusDuck(bus_) * fade_;
}

void AudioSource::ApplyVolume() {
    auto& b = Audio::backend();
    if (voice_ != kNoVoice) b.SetVolume(voice_, Mixed(volume_));
    for (auto& o : oneShots_) b.SetVolume(o.voice, Mixed(volume_ * o.scale));
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    auto& b = Audio::backend();
    if (voice_ != kNoVoice) b.SetMute(voice_, mute_);
    for (auto& o : oneShots_) b.SetMute(o.voice, mute_);
}

bool AudioSource::CanPlay() const {
    if (IsRunning()) return true;
    Log::Warning("AudioSource on \"{}\": cannot play while the source is disabled or its object inactive",
                 entity() ? entity()->name : std::string());
    return false;
}

// Blends between plain stereo (gain 1, pan 0) and full 3-D by spatial. With spatial 0.5,
// minDistance 1 and a source 4 units directly to the listener's right, the distance gain is 0.25,
// so gain is 1 + (0.25 - 1) * 0.5 = 0.625 and pan is 0.5. Without a listener or a transform the
// plain stereo values stand.
void AudioSource::Spatialize(const AudioListener* listener, float& gain, float& pan) const {
    gain = 1;
    pan = 0;
    const float blend = std::clamp(spatial, 0.0f, 1.0f);
    if (blend <= 0 || !listener || !transform()) return;
    const Vec3 offset = transform()->position() - listener->transform()->position();
    const float g = AudioSystem::DistanceGain(offset.magnitude(), minDistance, maxDistance);
    gain = 1 + (g - 1) * blend;
    pan = std::clamp(Vec3::Dot(offset.normalized(), listener->transform()->right()) * blend, -1.0f, 1.0f);
}

VoiceRequest AudioSource::Request(const AudioClipPtr& clip, float volume, bool loopVoice,
                                  bool oneShot) const {
    VoiceRequest r;
    r.clip = clip;
    r.volume = Mixed(volume);
    r.mute = mute_;
    r.loop = loopVoice;
    r.oneShot = oneShot;
    r.positional = spatial > 0;
    Spatialize(AudioSystem::listener(), r.gain, r.pan);
    return r;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    StopMain();
    VoiceRequest r = Request(clip_, volume_, loop, false);
    // gain_ and pan_ are shared by the whole source. One-shots already sounding still have the old
    // values, so the cache is left alone then and the next Advance sees the difference and updates
    // every voice. PlayOnce follows the same rule.
    if (oneShots_.empty()) {
        gain_ = r.gain;
        pan_ = r.pan;
    }
    voice_ = Audio::backend().Play(r);
    looping_ = loop;
    time_ = 0;
}

void AudioSource::StopMain() {
    if (voice_ != kNoVoice) Audio::backend().Stop(voice_);
    voice_ = kNoVoice;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Stop() {
    StopMain();
    // Needs no ApplyVolume: the voices end here, and the next request reads the restored fade.
    fade_ = 1;
    fadeRate_ = 0;
    pausing_ = false;
    auto& b = Audio::backend();
    for (auto& o : oneShots_) b.Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Only the rate is cleared. fade_ keeps its level, so after a faded pause it stays at 0 until
    // a resume raises it.
    fadeRate_ = 0;
    pausing_ = false;
    auto& b = Audio::backend();
    if (voice_ != kNoVoice && !paused_) {
        paused_ = true;
        b.SetPaused(voice_, true);
    }
    for (auto& o : oneShots_) {
        if (o.paused) continue;
        o.paused = true;
        b.SetPaused(o.voice, true);
    }
}

void AudioSource::Resume() {
    // Restores full volume before the hold is lifted, both after a finished faded pause and when a
    // fade is cut short.
    if (fade_ < 1 || fadeRate_ != 0) {
        fade_ = 1;
        fadeRate_ = 0;
        ApplyVolume();
    }
    pausing_ = false;
    Unhold();
}

void AudioSource::Unhold() {
    auto& b = Audio::backend();
    if (voice_ != kNoVoice && paused_) {
        paused_ = false;
        b.SetPaused(voice_, false);
    }
    for (auto& o : oneShots_) {
        if (!o.paused) continue;
        o.paused = false;
        b.SetPaused(o.voice, false);
    }
}

void AudioSource::Pause(float fadeSeconds) {
    if (fadeSeconds <= 0 || (voice_ == kNoVoice && oneShots_.empty())) {
        Pause();
        return;
    }
    // Already held with no fade-out running, so there is nothing left to lower. A call during a
    // fade-out goes on and only changes its speed.
    if (paused_ && !pausing_) return;
    paused_ = voice_ != kNoVoice;  // the main clock holds from now on
    pausing_ = true;
    // The rate is for the full range: 2 seconds gives -0.5 per second, so a fade starting from 0.4
    // reaches silence after 0.8 seconds.
    fadeRate_ = -1 / fadeSeconds;
}

void AudioSource::Resume(float fadeSeconds) {
    if (fadeSeconds <= 0) {
        Resume();
        return;
    }
    const bool held =
        paused_ || std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return o.paused; });
    if (!pausing_ && !held) return;  // nothing to bring back; a playing source must not dip
    // The backend has not paused the main voice yet, so clearing the flags is enough, and the fade
    // climbs from the level it had reached.
    if (pausing_) {
        pausing_ = false;
        paused_ = false;
    } else {
        fade_ = 0;  // silent before the hold is lifted
        ApplyVolume();
        Unhold();
    }
    fadeRate_ = 1 / fadeSeconds;
}

void AudioSource::PlayOnce(AudioClipPtr clip, float volumeScale, float pitch) {
    if (!clip || !CanPlay()) return;
    volumeScale = std::max(0.0f, volumeScale);
    VoiceRequest r = Request(clip, volume_ * volumeScale, false, true);
    // A zero or negative pitch falls back to the clip's normal rate.
    r.pitch = pitch > 0 ? pitch : 1;
    if (voice_ == kNoVoice && oneShots_.empty()) {
        gain_ = r.gain;
        pan_ = r.pan;
    }
    VoiceId id = Audio::backend().Play(r);
    oneShots_.push_back({id, volumeScale, clip->length, false});
}

void AudioSource::OnActivate() {
    if (autoPlay && clip_) Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

void AudioSource::Advance(double dt, const AudioListener* listener) {
    if (voice_ == kNoVoice && oneShots_.empty()) return;
    auto& b = Audio::backend();

    if (voice_ != kNoVoice && !paused_) {
        time_ += dt;
        const double length = clip_ ? clip_->length : 0.0;
        if (looping_) {
            // Keeps the overshoot, so the clock stays in phase with the loop: 2.2 s into a 2 s
            // clip becomes 0.2 s. The length test keeps fmod from dividing by zero.
            if (length > 0 && time_ >= length) time_ = std::fmod(time_, length);
        } else if (time_ + kEndTolerance >= length) {
            b.Release(voice_);
            voice_ = kNoVoice;
            paused_ = false;
            time_ = 0;
        }
    }
    // Paused one-shots keep their remaining time. Finished ones go before the fade and 3-D steps,
    // which then address only voices still held.
    std::erase_if(oneShots_, [&](OneShot& o) {
        if (o.paused) return false;
        o.remaining -= dt;
        if (o.remaining > kEndTolerance) return false;
        b.Release(o.voice);
        return true;
    });
    if (fadeRate_ != 0) {
        fade_ = std::clamp(fade_ + fadeRate_ * static_cast<float>(dt), 0.0f, 1.0f);
        ApplyVolume();
        if (fade_ >= 1) fadeRate_ = 0;
        if (fade_ <= 0) {
            fadeRate_ = 0;
            if (pausing_) {
                paused_ = false;  // so Pause tells the backend
                Pause();
            }
        }
    }

    float gain, pan;
    Spatialize(listener, gain, pan);
    // Compares with the values last sent, not last computed, so a slow drift adds up until it is
    // large enough to send instead of being lost.
    if (std::abs(gain - gain_) < 1e-4f && std::abs(pan - pan_) < 1e-4f) return;
    gain_ = gain;
    pan_ = pan;
    if (voice_ != kNoVoice) b.SetSpatial(voice_, gain, pan);
    for (auto& o : oneShots_) b.SetSpatial(o.voice, gain, pan);
}

}  // namespace engine
