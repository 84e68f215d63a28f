#pragma once

namespace game {

// "Click or press any key to continue": whether a key pressed this frame should move a waiting screen
// on. Not the keys that go back (they have their own meaning there), not Enter, Space or the pad's A
// (the key focus already presses the focused button with them, and one press must not turn two pages),
// and not the function keys or modifiers (F11 and Alt+Enter switch fullscreen, F3 shows the frame rate).
class ContinueKey {
public:
    static bool Pressed();
};

}  // namespace game
