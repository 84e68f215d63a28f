/*
 * Translates raw SDL input codes into the game's key codes. Letters, digits and F-keys are worked
 * out by offset in BoundKey, while everything else is looked up in one constant table of source,
 * code and key. Several inputs may share a key, but a given source and code should appear in a
 * single row, because the lookup stops at the first match.
 */
#include "engine/input/InputBindings.h"

#include <SDL.h>

namespace engine {

namespace {

using S = InputSource;

// clang-format off
constexpr InputBinding kBindings[] = {
    // Walking: the joystick reads W/A/S/D, and the arrows through the raw axes.
    {S::Keyboard, SDLK_UP, KeyCode::UpArrow},
    {S::Keyboard, SDLK_DOWN, KeyCode::DownArrow},
    {S::Keyboard, SDLK_LEFT, KeyCode::LeftArrow},
    {S::Keyboard, SDLK_RIGHT, KeyCode::RightArrow},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
    {S::PadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
    {S::PadStickMinus, SDL_CONTROLLER_AXIS_LEFTY, KeyCode::UpArrow},  // the pad's y grows downwards
    {S::PadStickPlus, SDL_CONTROLLER_AXIS_LEFTY, KeyCode::DownArrow},
    {S::PadStickMinus, SDL_CONTROLLER_AXIS_LEFTX, KeyCode::LeftArrow},
    {S::PadStickPlus, SDL_CONTROLLER_AXIS_LEFTX, KeyCode::RightArrow},
    // The attack button.
    {S::Keyboard, SDLK_SPACE, KeyCode::Space},
    {S::Keyboard, SDLK_RETURN, KeyCode::Space},
    {S::Keyboard, SDLK_KP_ENTER, KeyCode::Space},
    {S::PadButton, SDL_CONTROLLER_BUTTON_A, KeyCode::Space},
    // The back key (on the HUD it pauses).
    {S::Keyboard, SDLK_ESCAPE, KeyCode::Escape},
    {S::Keyboard, SDLK_BACKSPACE, KeyCode::Escape},
    {S::Keyboard, SDLK_AC_BACK, KeyCode::Escape},
    {S::PadButton, SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
    {S::PadButton, SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
    // Keys the game's tools and tests may ask about by name.
    {S::Keyboard, SDLK_TAB, KeyCode::Tab},
    {S::Keyboard, SDLK_DELETE, KeyCode::Delete},
    {S::Keyboard, SDLK_LSHIFT, KeyCode::LeftShift},
    {S::Keyboard, SDLK_RSHIFT, KeyCode::RightShift},
    {S::Keyboard, SDLK_LCTRL, KeyCode::LeftControl},
    {S::Keyboard, SDLK_RCTRL, KeyCode::RightControl},
    {S::Keyboard, SDLK_LALT, KeyCode::LeftAlt},
    {S::Keyboard, SDLK_RALT, KeyCode::RightAlt},
};
// clang-format on

}  // namespace

// The span views a constant array with static storage, so callers may keep it. Letters, digits and
// F-keys are not in it.
std::span<const InputBinding> InputBindings() { return kBindings; }

KeyCode BoundKey(InputSource source, int code) {
    if (source == S::Keyboard) {
        // Works because both SDL and KeyCode number the letters consecutively: SDLK_d - SDLK_a is
        // 3, and KeyCode::A + 3 is KeyCode::D.
        if (code >= SDLK_a && code <= SDLK_z)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDLK_a));
        if (code >= SDLK_0 && code <= SDLK_9)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (code - SDLK_0));
        // SDL's codes for F1 to F12 are consecutive too, so the same offset holds.
        if (code >= SDLK_F1 && code <= SDLK_F12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDLK_F1));
    }
    // The source has to match as well as the code, since SDL numbers buttons and axes separately
    // from zero: 0 is both the A button and the left stick's x axis.
    for (const InputBinding& b : kBindings)
        if (b.source == source && b.code == code) return b.key;
    return KeyCode::None;
}

}  // namespace engine
