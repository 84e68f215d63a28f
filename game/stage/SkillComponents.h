#pragma once

namespace game {

// Registers this module's component types so content can name them.
void RegisterSkillComponents();

}  // namespace game
