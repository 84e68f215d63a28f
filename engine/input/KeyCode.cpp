/*
 * Converts between KeyCodes and their names through one array indexed by the enumeration's value,
 * so names must stand in the same order as the enumerators.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {
// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "KeypadEnter",
    "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger", "PadRightTrigger",
    "PadStart", "PadSelect", "PadUp", "PadDown", "PadLeft", "PadRight",
};
// clang-format on
}  // namespace

// The cast turns a negative value into a huge index, so one comparison catches codes off both
// ends; KeyCode::Count also gives "None".
std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// Starts at 1, so "None" is refused like an unknown name and a caller never receives KeyCode::None
// as a successful result.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
