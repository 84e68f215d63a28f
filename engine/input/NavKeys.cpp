/*
 * Combines keyboard and pad keys into back, submit and move answers, read from Input's edges for
 * the current frame with no state of its own.
 */
#include "engine/input/NavKeys.h"

#include "engine/input/Input.h"

namespace engine {

bool NavKeys::BackReleased() {
    return Input::KeyReleased(KeyCode::Escape) || Input::KeyReleased(KeyCode::Backspace) ||
           Input::KeyReleased(KeyCode::PadB);
}

bool NavKeys::SubmitPressed() {
    return Input::KeyPressed(KeyCode::Return) || Input::KeyPressed(KeyCode::KeypadEnter) ||
           Input::KeyPressed(KeyCode::Space) || Input::KeyPressed(KeyCode::PadA);
}

Vec2 NavKeys::MovePressed() {
    auto any = [](KeyCode a, KeyCode b) { return Input::KeyPressed(a) || Input::KeyPressed(b); };
    // The first match wins, so one frame gives one direction: Up and Right together return (0, 1),
    // not a diagonal.
    if (any(KeyCode::UpArrow, KeyCode::PadUp)) return {0, 1};
    if (any(KeyCode::DownArrow, KeyCode::PadDown)) return {0, -1};
    if (any(KeyCode::LeftArrow, KeyCode::PadLeft)) return {-1, 0};
    if (any(KeyCode::RightArrow, KeyCode::PadRight)) return {1, 0};
    return {};
}

}  // namespace engine
