#pragma once
#include "engine/core/Vec2.h"

namespace engine {

// The keys that work every screen, fixed whatever the game binds: the arrows and the pad's d-pad (or
// stick) move between buttons, Enter, Space and the pad's A press, Escape, Backspace and the pad's B go
// back.
class NavKeys {
public:
    static bool BackReleased();
    static bool SubmitPressed();
    // The direction pressed this frame, one step in x or y; (0, 0) when none. Up is +y.
    static Vec2 MovePressed();
};

}  // namespace engine
