/*
 * Translates raw key, button and axis codes into bound keys and sends every press and release
 * through Hold, which counts how many inputs hold each key. Input hears only of the first press
 * and the last release.
 */
#include "engine/input/DeviceInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

namespace engine {

// A repeated press would count as a second hold, and the single release after it would leave the
// key down.
void DeviceInput::Key(int sdlKey, bool down) {
    Hold(BoundKey(InputSource::Keyboard, sdlKey), down);
}

void DeviceInput::PadButton(int sdlButton, bool down) {
    Hold(BoundKey(InputSource::PadButton, sdlButton), down);
}

void DeviceInput::PadAxis(int axis, float value) {
    // Each direction is judged on its own, so one event can let go of one side and press the
    // other.
    for (int dir : {1, -1}) {
        const KeyCode k = BoundKey(dir > 0 ? InputSource::PadStickPlus : InputSource::PadStickMinus, axis);
        if (k == KeyCode::None) continue;
        const auto key = std::pair{axis, dir};
        const bool held = std::find(stickHeld_.begin(), stickHeld_.end(), key) != stickHeld_.end();
        // Flips the minus side, so both directions compare against the same positive thresholds.
        const float lean = value * static_cast<float>(dir);
        if (!held && lean >= kStickPress) {
            stickHeld_.push_back(key);
            Hold(k, true);
        } else if (held && lean < kStickRelease) {
            std::erase(stickHeld_, key);
            Hold(k, false);
        }
    }
}

void DeviceInput::ReleaseAll() {
    for (size_t k = 0; k < holds_.size(); ++k)
        if (holds_[k] > 0) {
            // One key-up is sent however many inputs held the key.
            holds_[k] = 0;
            Input::InjectKeyUp(static_cast<KeyCode>(k));
        }
    // Must be cleared along with the counts, or a stick still marked as held could not press
    // again.
    stickHeld_.clear();
}

void DeviceInput::Hold(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    int& n = holds_[static_cast<size_t>(key)];
    if (down) {
        // With d-pad and stick on one key, n goes 1, 2, 1, 0: one key-down at the start and one
        // key-up at the end. A release at n = 0, as after ReleaseAll, is ignored.
        if (n++ == 0) Input::InjectKeyDown(key);
    } else if (n > 0 && --n == 0) {
        Input::InjectKeyUp(key);
    }
}

}  // namespace engine
