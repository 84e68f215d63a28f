/*
 * Goes through the key codes and reports whether one that may move a waiting screen on was pressed
 * this frame.
 */
#include "game/ui/ContinueKey.h"

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace game {

namespace {
using engine::KeyCode;

// Codes not listed do count, so a new key that should not turn pages must be added here.
bool Counts(KeyCode k) {
    switch (k) {
        case KeyCode::Escape:
        case KeyCode::Backspace:
        case KeyCode::PadB:
        case KeyCode::PadStart:
        case KeyCode::Space:
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
        case KeyCode::PadA:
        case KeyCode::LeftShift:
        case KeyCode::RightShift:
        case KeyCode::LeftControl:
        case KeyCode::RightControl:
        case KeyCode::LeftAlt:
        case KeyCode::RightAlt:
            return false;
        default:
            // Needs F1 to F12 to be consecutive in KeyCode.
            return !(k >= KeyCode::F1 && k <= KeyCode::F12);
    }
}
}  // namespace

bool ContinueKey::Pressed() {
    // None and Count are bounds, not keys.
    for (int i = static_cast<int>(KeyCode::None) + 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto k = static_cast<KeyCode>(i);
        if (Counts(k) && engine::Input::KeyPressed(k)) return true;
    }
    return false;
}

}  // namespace game
