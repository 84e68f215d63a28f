#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Keys, mouse and touches as the game sees them during one frame.
//
// Events are injected (by the platform backend, or by tests) at any time; they queue up and are
// applied in order by BeginFrame, which the frame loop calls once per frame after the backend pumped
// its events. Queries answer for the current frame only, so every component sees the same state.
//
// Edges: KeyPressed/KeyReleased (and the mouse button versions) are true only in the frame in which the
// change was applied. A key pressed and released between two frames reports both KeyPressed and
// KeyReleased in the next frame, and KeyHeld is false in it: the press is never lost. A repeated down
// for a held key (auto-repeat) is not a new press.
//
// Coordinates: screen pixels, x to the right and y up, origin at the bottom-left corner of the
// screen, the way the UI camera maps screen points. Backends convert window coordinates with
// Screen::FromWindowPoint before injecting.
//
// Touches: listed in the order they began. A finger that lifts is reported once with phase Ended
// and is gone in the frame after. A touch must be seen as Began before it is seen as Ended, so a
// finger that goes down and up between two frames is Began in one frame and Ended in the next.
// While mouseIsTouch is set, the left mouse button drives the touch with fingerId 0
// (backends number real fingers from 1).
//
// The frame hook sees the events of each frame, as injected, before they apply, and may change them:
// a recorder writes them down, a replay puts the recorded ones in their place.
//   Input::SetFrameHook([&](std::vector<InputEvent>& events) { recorder.Frame(events); });
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseButton,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Count
    };
    Type type = Type::KeyDown;
    int code = 0;  // key code, mouse button or finger id
    bool down = false;
    Vec2 position;
    bool operator==(const InputEvent&) const = default;
};

// What the player last pressed with. Decided from the applied events alone (a key down of a Pad key is
// the pad), so a replay sees the same as the game did.
enum class InputKind { Pointer, Keys, Pad };

class Input {
public:
    static bool KeyHeld(KeyCode key);
    static bool KeyPressed(KeyCode key);
    static bool KeyReleased(KeyCode key);

    // "Horizontal": right arrow +1, left arrow -1; "Vertical": up arrow +1, down arrow -1; the pad's
    // directions when no arrow says otherwise. Opposite arrows cancel to 0. Any other name gives 0 and one
    // warning per name.
    static float Axis(std::string_view axis);

    // 0 left, 1 right, 2 middle; other buttons are never pressed.
    static bool MouseHeld(int button);
    static bool MousePressed(int button);
    static bool MouseReleased(int button);
    static Vec2 mousePosition();

    // Pointer until a key or pad button goes down; back to Pointer on a touch or mouse button down.
    static InputKind lastUsed();

    static int TouchCount();
    static Touch TouchAt(int index);  // 0 <= index < TouchCount()

    static inline bool mouseIsTouch = true;

    // Event injection; applied at the next BeginFrame, in the order given.
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectMouseMove(Vec2 position);
    static void InjectMouseButton(int button, bool down);  // at the current mouse position
    static void InjectTouchDown(int fingerId, Vec2 position);
    static void InjectTouchMove(int fingerId, Vec2 position);
    static void InjectTouchUp(int fingerId, Vec2 position);
    static void InjectTouchCancel(int fingerId);

    // Called by BeginFrame with the frame's injected events; an empty function removes it.
    static void SetFrameHook(std::function<void(std::vector<InputEvent>&)> hook);

    // Turns this frame's injected events into key and touch states.
    static void BeginFrame();
    // Forgets all state and queued events; for tests and world resets.
    static void Reset();
};

}  // namespace engine
