#include "engine/physics/Physics.h"

namespace engine {

void Physics::Simulate(float) {}
void Physics::Reset() {}

}  // namespace engine
