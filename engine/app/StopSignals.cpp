/*
 * A handler passes the signal number to the polling loop through one sig_atomic_t flag.
 */
#include "engine/app/StopSignals.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t received = 0;

constexpr int kSignals[] = {
    SIGTERM,
    SIGINT,
#ifdef SIGHUP
    SIGHUP,
#endif
};

extern "C" void OnStopSignal(int signal) {
    received = signal;
    for (int s : kSignals) std::signal(s, SIG_DFL);
}

}  // namespace

void StopSignals::Install() {
    for (int s : kSignals) std::signal(s, OnStopSignal);
}

bool StopSignals::Received() {
    return received != 0;
}

void StopSignals::Reset() {
    for (int s : kSignals) std::signal(s, SIG_DFL);
    // Cleared after the handlers are removed, so a signal in between cannot leave it set.
    received = 0;
}

}  // namespace engine
