#pragma once
#include <span>

#include "engine/input/KeyCode.h"

namespace engine {

// Which physical input reports as which key: the one table DeviceInput reads to turn the window
// system's keyboard and gamepad codes into KeyCodes. Keys report as themselves (Enter is Return,
// Backspace is Backspace); the pad's buttons report as the Pad keys, and its d-pad and left stick both
// as the four Pad directions. What each key does in the game is the game's own table.
//
//   KeyCode k = BoundKey(InputSource::PadButton, SDL_CONTROLLER_BUTTON_A);   // KeyCode::PadA
//
// Letters, digits and F-keys pass through as themselves and need no rows.
enum class InputSource { Keyboard, PadButton, PadStickPlus, PadStickMinus };

struct InputBinding {
    InputSource source;
    int code;  // an SDL key code, game controller button or axis
    KeyCode key;
};

std::span<const InputBinding> InputBindings();
// KeyCode::None when the input is not bound.
KeyCode BoundKey(InputSource source, int code);

// How far the stick (or a trigger) must lean before it presses its direction, and how far back it must
// come to let go.
inline constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;

}  // namespace engine
