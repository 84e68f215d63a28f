#pragma once

namespace engine {

// The physics world: moves rigid bodies and finds trigger contacts, one fixed step at a time.
class Physics {
public:
    static void Simulate(float dt);
    static void Reset();
};

}  // namespace engine
