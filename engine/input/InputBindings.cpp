/*
 * Translates SDL key codes, controller buttons and controller axes into KeyCodes. Letters, digits
 * and F-keys are computed from their distance to the start of their range; other inputs are looked
 * up in one constant table of source, code and key. The same table is handed out whole for callers
 * that need to walk the bindings. Nothing here changes at run time, so calls need no order and no
 * setup.
 */
#include "engine/input/InputBindings.h"

#include <SDL.h>

namespace engine {

namespace {

using S = InputSource;

// clang-format off
constexpr InputBinding kBindings[] = {
    {S::Keyboard, SDLK_UP, KeyCode::UpArrow},
    {S::Keyboard, SDLK_DOWN, KeyCode::DownArrow},
    {S::Keyboard, SDLK_LEFT, KeyCode::LeftArrow},
    {S::Keyboard, SDLK_RIGHT, KeyCode::RightArrow},
    {S::Keyboard, SDLK_SPACE, KeyCode::Space},
    {S::Keyboard, SDLK_RETURN, KeyCode::Return},
    {S::Keyboard, SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {S::Keyboard, SDLK_ESCAPE, KeyCode::Escape},
    {S::Keyboard, SDLK_BACKSPACE, KeyCode::Backspace},
    {S::Keyboard, SDLK_AC_BACK, KeyCode::Escape},  // a phone's back button
    {S::Keyboard, SDLK_TAB, KeyCode::Tab},
    {S::Keyboard, SDLK_DELETE, KeyCode::Delete},
    {S::Keyboard, SDLK_INSERT, KeyCode::Insert},
    {S::Keyboard, SDLK_HOME, KeyCode::Home},
    {S::Keyboard, SDLK_END, KeyCode::End},
    {S::Keyboard, SDLK_PAGEUP, KeyCode::PageUp},
    {S::Keyboard, SDLK_PAGEDOWN, KeyCode::PageDown},
    {S::Keyboard, SDLK_LSHIFT, KeyCode::LeftShift},
    {S::Keyboard, SDLK_RSHIFT, KeyCode::RightShift},
    {S::Keyboard, SDLK_LCTRL, KeyCode::LeftControl},
    {S::Keyboard, SDLK_RCTRL, KeyCode::RightControl},
    {S::Keyboard, SDLK_LALT, KeyCode::LeftAlt},
    {S::Keyboard, SDLK_RALT, KeyCode::RightAlt},
    {S::Keyboard, SDLK_MINUS, KeyCode::Minus},
    {S::Keyboard, SDLK_EQUALS, KeyCode::Equals},
    {S::Keyboard, SDLK_COMMA, KeyCode::Comma},
    {S::Keyboard, SDLK_PERIOD, KeyCode::Period},
    {S::Keyboard, SDLK_SLASH, KeyCode::Slash},
    {S::PadButton, SDL_CONTROLLER_BUTTON_A, KeyCode::PadA},
    {S::PadButton, SDL_CONTROLLER_BUTTON_B, KeyCode::PadB},
    {S::PadButton, SDL_CONTROLLER_BUTTON_X, KeyCode::PadX},
    {S::PadButton, SDL_CONTROLLER_BUTTON_Y, KeyCode::PadY},
    {S::PadButton, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::PadLeftShoulder},
    {S::PadButton, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PadRightShoulder},
    {S::PadButton, SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
    {S::PadButton, SDL_CONTROLLER_BUTTON_BACK, KeyCode::PadSelect},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
    {S::PadStickMinus, SDL_CONTROLLER_AXIS_LEFTY, KeyCode::PadUp},  // the pad's y grows downwards
    {S::PadStickPlus, SDL_CONTROLLER_AXIS_LEFTY, KeyCode::PadDown},
    {S::PadStickMinus, SDL_CONTROLLER_AXIS_LEFTX, KeyCode::PadLeft},
    {S::PadStickPlus, SDL_CONTROLLER_AXIS_LEFTX, KeyCode::PadRight},
    {S::PadStickPlus, SDL_CONTROLLER_AXIS_TRIGGERLEFT, KeyCode::PadLeftTrigger},
    {S::PadStickPlus, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, KeyCode::PadRightTrigger},
};
// clang-format on

}  // namespace

// The span views a constant array with static lifetime, so it may be kept. Several rows can share
// a key: PadUp comes from the d-pad and from the stick, so a key does not identify one input.
std::span<const InputBinding> InputBindings() {
    return kBindings;
}

// Tries the computed ranges first, for the keyboard only, then the table.
KeyCode BoundKey(InputSource source, int code) {
    if (source == S::Keyboard) {
        // Relies on both SDL and KeyCode numbering the letters without gaps: SDLK_c is 2 past
        // SDLK_a, which gives A + 2, KeyCode::C. Inserting a key between A and Z in the
        // enumeration would shift the results.
        if (code >= SDLK_a && code <= SDLK_z)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDLK_a));
        if (code >= SDLK_0 && code <= SDLK_9)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (code - SDLK_0));
        if (code >= SDLK_F1 && code <= SDLK_F12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDLK_F1));
    }
    // Source and code must both match, because SDL numbers buttons and axes separately: 0 is
    // button A as a PadButton but the left stick's x axis as a stick source. The first matching
    // row wins.
    for (const InputBinding& b : kBindings)
        if (b.source == source && b.code == code) return b.key;
    return KeyCode::None;
}

}  // namespace engine
