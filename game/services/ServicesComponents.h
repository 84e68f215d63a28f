#pragma once

namespace game {

// Registers the game-services components (GameServicesManager, CloudDataManager) for content.
void RegisterServicesComponents();

}  // namespace game
