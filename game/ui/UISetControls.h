#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

// The part of the settings window for a desktop player: music and effects volume (the same values as
// --volume, in steps of 10), fullscreen, and the keys of the controls. It sits on its own object inside
// the settings layout and works while that is shown.
//
// Rules worth knowing:
// - Volumes and keys are the player's own, kept in the preferences at once; the profile never holds
//   them.
// - A key row, once pressed, waits for the next key: a key that may be bound takes the control (the
//   control that had it gets the old key), others are ignored, and the back key stops waiting without
//   closing the window (BackKey asks CancelKeyCapture first). While it waits the window focus stands
//   still, so Space or the arrows reach the row and not the buttons.
// - Without a window that can go fullscreen (headless, some browsers) the fullscreen switch is greyed.
class UISetControls : public engine::Component {
public:
    engine::Ref<engine::Label> labelMusic;
    engine::Ref<engine::Label> labelEffects;
    engine::Ref<engine::Sprite> spriteMusic;
    engine::Ref<engine::Sprite> spriteEffects;
    engine::Ref<engine::Button> buttonMusicDown;
    engine::Ref<engine::Button> buttonMusicUp;
    engine::Ref<engine::Button> buttonEffectsDown;
    engine::Ref<engine::Button> buttonEffectsUp;
    engine::Ref<engine::Button> buttonFullscreen;
    engine::Ref<engine::Sprite> spriteFullscreen;
    engine::Ref<engine::Button> buttonKeysDefault;
    // One row per control, in the order of Control; each has a Label child.
    std::vector<engine::Ref<engine::Button>> keyRows;

    static constexpr int kVolumeStep = 10;

    void OnMusicDownClicked();
    void OnMusicUpClicked();
    void OnEffectsDownClicked();
    void OnEffectsUpClicked();
    void OnFullscreenClicked();
    void OnKeysDefaultClicked();
    void OnKeyRowClicked(int control);
    // Stops waiting for a key; false when it was not waiting.
    bool CancelKeyCapture();
    // The control whose row waits for a key; -1 when none does.
    int capturing() const { return capture_; }

    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;

private:
    void Refresh();
    void StepVolume(bool music, int by);
    int capture_ = -1;
    bool bound_ = false;
};

}  // namespace game
