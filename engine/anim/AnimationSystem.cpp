#include "engine/anim/AnimationSystem.h"

namespace engine {

void AnimationSystem::Advance(float, float) {}

}  // namespace engine
