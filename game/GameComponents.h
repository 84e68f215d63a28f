#pragma once

namespace game {

// Registers every game component type so content can name it and Spawn can copy it. Calling it
// again does nothing.
void RegisterGameComponents();

}  // namespace game
