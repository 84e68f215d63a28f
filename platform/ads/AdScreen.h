#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
class Entity;
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace platform {

class AdPlayback;

// The full-screen ad of the local ad networks: whatever AdPlayback::Current() plays is drawn over the
// game as a platform layer (see PlatformOverlay) with its count-down and progress.
//
// Rules worth knowing:
// - While an ad is up the game's time scale is 0 and every playing audio source is paused (faded out
//   over kAudioFadeOut); both come back as they were when it goes, the sound faded in over kAudioFadeIn.
// - An interstitial can be skipped after kSkipAfter seconds; a rewarded video can be closed at any time,
//   and closing it before its end earns nothing (the network reports it skipped). The back key does
//   what the visible button does.
// - Ensure() makes the one screen on first use; it outlives scene loads. The ad managers call it.
class AdScreen : public engine::Component {
public:
    static constexpr float kSkipAfter = 3.0f;
    // The paused sound goes quickly and comes back gently, never on a step.
    static constexpr float kAudioFadeOut = 0.15f, kAudioFadeIn = 0.5f;

    static AdScreen* Ensure();
    bool shown() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Open(const std::shared_ptr<AdPlayback>& playback);
    void Close();
    void Refresh(const AdPlayback& playback);
    void Skip();
    bool CanSkip(const AdPlayback& playback) const;

    // Held while on the screen: the network lets go of an ad as soon as it has ended.
    std::shared_ptr<AdPlayback> playback_;
    engine::Ref<engine::Entity> panel_;
    engine::Ref<engine::Label> title_;
    engine::Ref<engine::Label> countdown_;
    engine::Ref<engine::Sprite> progress_;
    engine::Ref<engine::Button> skip_;
    engine::Ref<engine::Label> skipLabel_;
    float savedTimeScale_ = 1;
    std::vector<engine::Ref<engine::AudioSource>> paused_;
};

}  // namespace platform
