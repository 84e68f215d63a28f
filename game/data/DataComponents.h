#pragma once

namespace game {

// Registers the data layer's components (DataManager, UIString, MeshString) for content.
void RegisterDataComponents();

}  // namespace game
