#pragma once

namespace engine {

// Process-wide requests from game code. Quit only raises a flag: whoever owns the frame loop polls
// quitRequested() and ends the run after the current frame.
class Application {
public:
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace engine
