#pragma once
#include "engine/core/Vec2.h"
#include "engine/scene/Ref.h"

namespace engine {

class Entity;

// Lets keys and a gamepad work a window: a visible focus on one of its buttons, moved by the arrows or
// the d-pad, pressed by Enter, Space or the pad's A (NavKeys). The game calls Step once a frame with
// the window that takes input now (null when none does):
//
//   KeyFocus::Step(topWindow ? topWindow->entity() : nullptr);
//
// Rules worth knowing:
// - The candidates are the active, clickable buttons and toggles under the root that a touch at their
//   centre would reach (nothing covers them, no scroll view clips them away).
// - The focus frame shows only while keys or a pad were what the player used last; a touch hides it.
//   The first move after a touch shows the focus where it was instead of moving it.
// - A new root starts on its top-left candidate, and for a moment (kSettle) does not take a press, so a
//   blow struck as the stage ends does not also press a button of the result window.
// - A press is a simulated click: sounds, looks and handlers are the ones a touch gets.
// - What a finger would drag (a Draggable that is not also a button) is picked up by a press and framed
//   in blue; while it is held, drop zones take the focus too, and the next press drops it on the focus
//   (a simulated drag) or, anywhere else, puts it back. A touch or a new root lets go of it.
class KeyFocus {
public:
    static constexpr float kSettle = 0.25f;  // seconds of real time

    static void Step(Entity* root);
    // The button or toggle that has the focus; null when none.
    static Entity* focused();
    // The item picked up by a press and not yet dropped; null when none.
    static Entity* held();
    static bool shown();
    // While paused (a row waiting for a key) the focus stands still and presses nothing; the frame in
    // which the pause ends takes no key either.
    static void SetPaused(bool paused);
    // Forgets the focus and removes the frame; for world resets.
    static void Reset();
};

}  // namespace engine
