#pragma once
#include "engine/core/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in the current frame. Positions are screen pixels with the
// origin at the bottom-left (see Input).
struct Touch {
    int fingerId = -1;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
