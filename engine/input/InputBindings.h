#pragma once
#include <span>

#include "engine/input/KeyCode.h"

namespace engine {

// Which physical input does what: the one table the window backend reads to turn the keyboard and a
// gamepad into the keys the game asks about. The game reads W/A/S/D and the arrow axes for the
// joystick, Space for the attack button and Escape for the back key, so every other way of saying the
// same thing (Backspace, the pad's B, the d-pad, the left stick) is bound here to those keys.
//
//   KeyCode k = BoundKey(InputSource::Keyboard, SDLK_BACKSPACE);   // KeyCode::Escape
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

// How far the stick must lean before it presses its direction, and how far back it must come to let go.
inline constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;

}  // namespace engine
