#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Physical keys the game and its tools can ask about. The platform backend maps its own key codes
// onto these; keys it does not know are simply never reported.
// clang-format off
enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, KeypadEnter,
    // A gamepad's buttons; its d-pad and left stick both press the four directions.
    PadA, PadB, PadX, PadY, PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger,
    PadStart, PadSelect, PadUp, PadDown, PadLeft, PadRight,
    Count  // not a key: the number of key codes
};
// clang-format on

// "A", "Digit0", "UpArrow", ...; "None" for codes outside the enumeration.
std::string_view KeyCodeName(KeyCode key);
// A gamepad's button or direction, not a key of the keyboard.
constexpr bool IsPadKey(KeyCode key) {
    return key >= KeyCode::PadA && key <= KeyCode::PadRight;
}
// Exact-case inverse of KeyCodeName, for scripted input and command lines.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
