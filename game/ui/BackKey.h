#pragma once

namespace game {

class UIWindow;

// What the back key (Escape, Backspace, the pad's B or Start) does on the window on top of the stack,
// and only there: a popup closes (a question answers Cancel), a page or notice closes by its own close
// button, the intro skips, attendance and the shop go back the way their close buttons do, the pause
// window resumes, a result window takes its lobby action, the lobby and the title ask to quit, and the
// count-down and the waiting notice keep the key to themselves.
class BackKey {
public:
    // Acts on the top window; false when no window is up (play decides then).
    static bool OnTopWindow();
    static void On(UIWindow& window);
};

}  // namespace game
