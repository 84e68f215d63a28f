/*
 * Draws the current ad over the game and holds the game still meanwhile. Update compares
 * AdPlayback::Current() with the playback held here, closes the layer when they differ, opens it
 * for a new ad and then refreshes the labels and the bar. Open saves the time scale and the audio
 * sources it pauses, and Close puts them back, so the two must stay paired. The button and the
 * back key both end in Skip, which marks the playback itself.
 */
#include "platform/ads/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/NavKeys.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "platform/ads/AdPlayback.h"
#include "platform/ui/PlatformOverlay.h"

namespace platform {

namespace {

engine::Ref<AdScreen>& Instance() {
    static engine::Ref<AdScreen> instance;
    return instance;
}

constexpr int kBarWidth = 800;
// The skip button, and the part of it its cross takes at the left.
constexpr int kSkipWidth = 300, kSkipCross = 80;

}  // namespace

AdScreen* AdScreen::Ensure() {
    engine::Ref<AdScreen>& instance = Instance();
    if (!instance) {
        engine::Entity* go = engine::Entity::Create("AdScreen");
        engine::SceneManager::KeepAcrossScenes(go);
        instance = go->AddComponent<AdScreen>();
    }
    return instance.Get();
}

bool AdScreen::shown() const {
    return PlatformOverlay::IsShown(panel_.Get());
}

void AdScreen::Build() {
    engine::Entity* panel = PlatformOverlay::Create("AdLayer", {0.06f, 0.07f, 0.1f, 1});
    panel_ = panel;
    PlatformOverlay::AddBox(panel, "Poster", {0, 60}, 900, 380, {0.18f, 0.42f, 0.7f, 1});
    title_ = PlatformOverlay::AddLabel(panel, "Label_Title", "", {0, 120}, 44);
    PlatformOverlay::AddLabel(panel, "Label_Body", "A short message from our sponsors", {0, 30}, 28);
    countdown_ = PlatformOverlay::AddLabel(panel, "Label_Countdown", "", {0, -180}, 28);
    PlatformOverlay::AddBox(panel, "ProgressBack", {0, -230}, kBarWidth, 14, {0.25f, 0.25f, 0.3f, 1});
    progress_ = PlatformOverlay::AddBox(panel, "Progress", {0, -230}, kBarWidth, 14, {1, 0.75f, 0.2f, 1}, 2);
    progress_->type = engine::SpriteType::Filled;
    progress_->fillDirection = engine::UIFillDirection::Horizontal;
    // The click handler holds a Ref instead of a bare this, so a click that outlives the screen
    // does nothing.
    engine::Ref<AdScreen> self(this);
    skip_ = PlatformOverlay::AddButton(
        panel, "Button_Skip", "", {460, 300},
        [self] {
            if (self) self->Skip();
        },
        kSkipWidth, 64);
    // The way out looks like the game's other close buttons: the red plate with its cross at the left
    // and the caption in white beside it, never a bare light box.
    if (engine::Sprite* face = skip_->GetComponent<engine::Sprite>()) {
        face->spriteName = "btn_close";
        face->type = engine::SpriteType::Sliced;
        face->color = {1, 1, 1, 1};
    }
    // The panel is built hidden, so the caption is looked up among inactive objects too: missed, it
    // stayed blank.
    skipLabel_ = skip_->GetComponentInChildren<engine::Label>(true);
    if (skipLabel_) {
        skipLabel_->color = {1, 1, 1, 1};
        // 300 - 80 - 12 leaves 208 for the caption. Centred at x = 34 it runs from -70, where the
        // cross's part ends, to 138, which is 12 short of the button's right edge at 150.
        skipLabel_->width = kSkipWidth - kSkipCross - 12;
        skipLabel_->transform()->SetLocalPosition({(kSkipCross - 12) / 2.0f, 0, 0});
    }
}

void AdScreen::Update() {
    std::shared_ptr<AdPlayback> now = AdPlayback::Current();
    // Closing comes before opening: when one ad directly follows another, Open must save the
    // game's restored time scale, not the 0 set for the ad before.
    if (playback_ && playback_ != now) Close();
    if (now && !shown()) Open(now);
    if (!now) return;
    Refresh(*now);
    if (engine::NavKeys::BackReleased()) {
        // The key is taken before the skip check, so a press too early in an interstitial is taken
        // as well, though it closes nothing.
        PlatformOverlay::TakeBackKey();
        if (CanSkip(*now)) Skip();
    }
}

void AdScreen::Open(const std::shared_ptr<AdPlayback>& playback) {
    if (!panel_) Build();
    playback_ = playback;
    savedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    paused_.clear();
    for (engine::AudioSource* source : engine::FindAll<engine::AudioSource>()) {
        // Sources that are not playing stay off the list, so Close resumes only the sound this ad
        // stopped.
        if (!source->isPlaying()) continue;
        source->Pause(kAudioFadeOut);
        paused_.emplace_back(source);
    }
    if (title_) title_->text = playback->rewarded() ? "Rewarded video" : "Advertisement";
    PlatformOverlay::SetShown(panel_.Get(), true);
}

void AdScreen::Close() {
    playback_.reset();
    PlatformOverlay::SetShown(panel_.Get(), false);
    engine::Time::SetTimeScale(savedTimeScale_);
    for (engine::Ref<engine::AudioSource>& source : paused_)
        if (source) source->Resume(kAudioFadeIn);
    paused_.clear();
}

void AdScreen::OnDestroy() {
    // Gone with the world (a test's reset): the game must not stay paused behind it.
    if (playback_) Close();
}

// elapsed() stops at the ad's duration, so an interstitial shorter than kSkipAfter never becomes
// skippable and has to run out.
bool AdScreen::CanSkip(const AdPlayback& playback) const {
    return playback.rewarded() || playback.elapsed() >= kSkipAfter;
}

void AdScreen::Refresh(const AdPlayback& playback) {
    // Rounded up, so 2.1 s left reads as 3 and 0 appears only when the time is up.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, playback.remaining())));
    if (countdown_)
        countdown_->text = (playback.rewarded() ? "Reward in " : "Ends in ") + std::to_string(left) + " s";
    if (progress_) progress_->fillAmount = playback.progress();
    const bool canSkip = CanSkip(playback);
    if (skip_) skip_->entity()->SetActive(canSkip);
    if (skipLabel_) skipLabel_->text = playback.rewarded() ? "Close (no reward)" : "Skip";
}

void AdScreen::Skip() {
    std::shared_ptr<AdPlayback> playback = playback_;
    if (!playback || !CanSkip(*playback)) return;
    // Marked as skipped before the layer closes: Current() then no longer returns this ad, and the
    // next Update does not open it again.
    playback->Skip();
    Close();
}

}  // namespace platform
