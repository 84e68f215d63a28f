/*
 * Runs the desktop part of the settings: shows volumes, fullscreen state and key bindings, and
 * writes the player's changes back to the classes that own them. The handlers change a value and
 * then call Refresh, which redraws everything from those owners. The one state carried between
 * frames is capture_, the row waiting for a key: OnKeyRowClicked sets it, Update looks for the
 * key, and a binding or CancelKeyCapture clears it. The key focus is paused for the same span, so
 * a path that ends a wait must also lift the pause.
 */
#include "game/ui/UISetControls.h"

#include <algorithm>
#include <string>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VolumeSettings.h"
#include "game/data/STRING.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/Controls.h"

namespace game {

DESKRAID_COMPONENT(UISetControls, engine::Component, DESKRAID_FIELD(labelMusic), DESKRAID_FIELD(labelEffects),
                   DESKRAID_FIELD(spriteMusic), DESKRAID_FIELD(spriteEffects),
                   DESKRAID_FIELD(buttonMusicDown), DESKRAID_FIELD(buttonMusicUp),
                   DESKRAID_FIELD(buttonEffectsDown), DESKRAID_FIELD(buttonEffectsUp),
                   DESKRAID_FIELD(buttonFullscreen), DESKRAID_FIELD(spriteFullscreen),
                   DESKRAID_FIELD(buttonKeysDefault), DESKRAID_FIELD(keyRows))
DESKRAID_METHOD(UISetControls, OnMusicDownClicked);
DESKRAID_METHOD(UISetControls, OnMusicUpClicked);
DESKRAID_METHOD(UISetControls, OnEffectsDownClicked);
DESKRAID_METHOD(UISetControls, OnEffectsUpClicked);
DESKRAID_METHOD(UISetControls, OnFullscreenClicked);
DESKRAID_METHOD(UISetControls, OnKeysDefaultClicked);
DESKRAID_METHOD(UISetControls, OnKeyRowClicked);

namespace {

void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

// Looks only at the row's first child. Gives null for a missing row, a row without children or a
// child without a Label, and Refresh then skips the row.
engine::Label* RowLabel(engine::Button* row) {
    engine::Transform* t = row ? row->transform() : nullptr;
    return t && t->childCount() > 0 ? t->GetChild(0)->entity()->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

void UISetControls::OnActivate() {
    // Activation can happen many times over the object's life, and the flag keeps the buttons from
    // being bound again each time.
    if (!bound_) {
        bound_ = true;
        BindClick(buttonMusicDown.Get(), this, "UISetControls", "OnMusicDownClicked");
        BindClick(buttonMusicUp.Get(), this, "UISetControls", "OnMusicUpClicked");
        BindClick(buttonEffectsDown.Get(), this, "UISetControls", "OnEffectsDownClicked");
        BindClick(buttonEffectsUp.Get(), this, "UISetControls", "OnEffectsUpClicked");
        BindClick(buttonFullscreen.Get(), this, "UISetControls", "OnFullscreenClicked");
        BindClick(buttonKeysDefault.Get(), this, "UISetControls", "OnKeysDefaultClicked");
        // The row's index travels with the click and is later read as a Control, so the order of
        // keyRows decides which control a row changes.
        for (size_t i = 0; i < keyRows.size(); ++i)
            BindClick(keyRows[i].Get(), this, "UISetControls", "OnKeyRowClicked", static_cast<int>(i));
    }
    capture_ = -1;
    Refresh();
}

// Hiding the settings in the middle of a wait must end it, or the key focus would stay paused for
// the windows that remain.
void UISetControls::OnDeactivate() {
    CancelKeyCapture();
}

void UISetControls::Refresh() {
    auto volume = [](engine::Label* label, engine::Sprite* bar, std::string_view key, int value) {
        if (label) label->text = STRING::GET(key, "{0}") + "  " + std::to_string(value);
        // The cast comes before the division; whole numbers would give 0 for everything below 100.
        // A value of 70 fills 0.7 of the bar.
        if (bar) bar->fillAmount = static_cast<float>(value) / 100.0f;
    };
    volume(labelMusic.Get(), spriteMusic.Get(), "text_ui_set_music_volume", VolumeSettings::Music());
    volume(labelEffects.Get(), spriteEffects.Get(), "text_ui_set_effects_volume", VolumeSettings::Effects());
    if (engine::Button* b = buttonFullscreen.Get()) {
        b->clickable = engine::Screen::CanGoFullscreen();
        b->UpdateColor();
    }
    if (engine::Sprite* mark = spriteFullscreen.Get())
        mark->entity()->SetActive(engine::Screen::fullscreen());
    // Bounded by both counts, so a layout with fewer or more rows than controls stays within
    // range.
    for (size_t i = 0; i < keyRows.size() && i < Controls::kCount; ++i) {
        const auto c = static_cast<Control>(i);
        engine::Label* label = RowLabel(keyRows[i].Get());
        if (!label) continue;
        const std::string name = STRING::GET(Controls::TextKey(c), "{0}");
        // With capture_ at 2 the third row shows the prompt and the others their keys; at -1 no
        // index matches, so all show keys.
        label->text = static_cast<int>(i) == capture_
                          ? name + "  [FFFBE6]" + STRING::GET("text_ui_set_press_key", "{0}") + "[-]"
                          : name + "  [FFFBE6]" + Controls::KeyCaption(Controls::KeyOf(c)) + "[-]";
    }
}

void UISetControls::StepVolume(bool music, int by) {
    const int now = music ? VolumeSettings::Music() : VolumeSettings::Effects();
    // Keeps the volume within 0 to 100: from 95 a step up gives 100, and the next step down gives
    // 90.
    const int next = std::clamp(now + by, 0, 100);
    VolumeSettings::Change change;
    (music ? change.music : change.effects) = next;
    // Stored before Refresh, which reads the volumes back from VolumeSettings.
    VolumeSettings::Store(change);
    Refresh();
    // After the change, so the effects step is heard at its new level.
    Play(eSoundType::Click);
}

void UISetControls::OnMusicDownClicked() {
    StepVolume(true, -kVolumeStep);
}
void UISetControls::OnMusicUpClicked() {
    StepVolume(true, kVolumeStep);
}
void UISetControls::OnEffectsDownClicked() {
    StepVolume(false, -kVolumeStep);
}
void UISetControls::OnEffectsUpClicked() {
    StepVolume(false, kVolumeStep);
}

void UISetControls::OnFullscreenClicked() {
    // The button is greyed only when Refresh runs, so the condition is asked again at the click.
    if (!engine::Screen::CanGoFullscreen()) return;
    engine::Screen::SetFullscreen(!engine::Screen::fullscreen());
    Refresh();
    Play(eSoundType::Click);
}

void UISetControls::OnKeysDefaultClicked() {
    // A row still waiting would take the next key pressed and so change the defaults just
    // restored.
    CancelKeyCapture();
    Controls::ResetToDefaults();
    Refresh();
    Play(eSoundType::Click);
}

void UISetControls::OnKeyRowClicked(int control) {
    if (control < 0 || control >= static_cast<int>(Controls::kCount)) return;
    // Clicking another row during a wait simply moves the wait there; the first row keeps its key.
    capture_ = control;
    engine::KeyFocus::SetPaused(true);
    Refresh();
    Play(eSoundType::Click);
}

bool UISetControls::CancelKeyCapture() {
    if (capture_ < 0) return false;
    capture_ = -1;
    engine::KeyFocus::SetPaused(false);
    Refresh();
    return true;
}

void UISetControls::Update() {
    if (capture_ < 0) return;
    // Ends at the first key that qualifies, so of two pressed in the same frame the one with the
    // lower code is bound.
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        // The press that opened the row came in an earlier frame; keys that cannot be bound (the back
        // key among them, which BackKey turns into a cancel) are not taken.
        if (!engine::Input::KeyPressed(key) || !Controls::CanBind(key)) continue;
        Controls::Rebind(static_cast<Control>(capture_), key);
        // Cleared before Refresh, so the row shows its new key instead of the prompt.
        capture_ = -1;
        engine::KeyFocus::SetPaused(false);
        Refresh();
        Play(eSoundType::Click);
        return;
    }
}

}  // namespace game
