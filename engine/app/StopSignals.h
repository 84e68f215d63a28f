#pragma once

namespace engine {

// The process being told to stop (SIGTERM, SIGINT, and SIGHUP where it exists) ends the frame loop
// after the current frame, like a closed window, so whatever the owner does after the loop (saving)
// still happens:
//
//     StopSignals::Install();
//     loop.RunRealtime();  // returns once a stop signal came
//
// The handler only records the signal, the one thing a handler may safely do, and hands all three
// signals back to their default action: a second signal ends the process at once.
class StopSignals {
public:
    static void Install();
    static bool Received();
    // Forgets a received signal and restores the default actions.
    static void Reset();
};

}  // namespace engine
