#pragma once
#include <array>
#include <utility>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

// The platform end of keys and gamepads: turns the window system's key, pad-button and pad-axis codes
// (SDL's numbers) into KeyCodes through InputBindings and injects them into Input. The window backend
// owns one; headless tests make their own and feed it the same events a pad sends.
//
//   DeviceInput pad;
//   pad.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);   // PadRight goes down at the next frame
//
// Several inputs may hold the same key (the d-pad and the stick both hold PadLeft): the key is down while
// any of them is. A stick or trigger presses past kStickPress and lets go below kStickRelease, so a
// hand resting near the threshold does not chatter. ReleaseAll lets go of everything (focus lost, pad
// pulled out), since those releases would never arrive.
class DeviceInput {
public:
    void Key(int sdlKey, bool down);  // auto-repeats are the caller's to drop
    void PadButton(int sdlButton, bool down);
    void PadAxis(int sdlAxis, float value);  // -1 to 1 (triggers 0 to 1)
    void ReleaseAll();

private:
    void Hold(KeyCode key, bool down);
    std::array<int, static_cast<size_t>(KeyCode::Count)> holds_{};
    std::vector<std::pair<int, int>> stickHeld_;  // (axis, direction) pressed by a stick
};

}  // namespace engine
