#pragma once
#include "game/foundation/UiEnums.h"

namespace game {

class UITopBar;

// The few window and HUD calls that stage play makes, in one place. Tests put a Listener in front to see
// the calls without window layouts; without one they go to the window manager and the given HUD.
class StageUi {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void ShowWindow(eUIWindowType type) = 0;
        virtual void CloseWindow(eUIWindowType type) = 0;
        virtual void RemainTime(float time) = 0;
        virtual void ShowFingerPoint() = 0;
        virtual void ShowEventBoard() = 0;
        virtual void EventAddCount() = 0;
        virtual void HideTooltip() = 0;
    };
    // Not owned; null goes back to the real windows.
    static void SetListenerForTesting(Listener* listener);

    static void ShowWindow(eUIWindowType type);
    static void CloseWindow(eUIWindowType type);
    // The HUD of the loaded scene, or null.
    static UITopBar* FindTopBar();
    // Each does nothing without a HUD.
    static void RemainTime(UITopBar* topBar, float time);
    static void ShowFingerPoint(UITopBar* topBar);
    static void ShowEventBoard(UITopBar* topBar);
    static void EventAddCount(UITopBar* topBar);
    // The tooltip window exists but stays hidden.
    static void HideTooltip();
};

}  // namespace game
