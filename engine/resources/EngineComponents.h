#pragma once

namespace engine {

// Registers the engine's component types so that content can name them. Assets calls it before the
// first prefab is read; calling it again does nothing. The game has its own game::RegisterGameComponents().
void RegisterEngineComponents();

}  // namespace engine
