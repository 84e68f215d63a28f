#pragma once

namespace engine {

// Registers this module's component types so content can name them.
void RegisterUIComponents();

}  // namespace engine
