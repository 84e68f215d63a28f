#pragma once

namespace engine {

class Input {
public:
    // Turns this frame's injected events into key and touch states.
    static void BeginFrame();
};

}  // namespace engine
