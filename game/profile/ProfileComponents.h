#pragma once

namespace game {

// Registers the profile's component types (User) with the component registry.
void RegisterProfileComponents();

}  // namespace game
