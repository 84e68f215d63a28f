/*
 * Reads the calling thread's processor clock, or a steady wall clock if that is unavailable or
 * fails.
 */
#include "engine/core/ThreadClock.h"

#include <chrono>
#include <ctime>

namespace engine {

double ThreadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
    // This epoch is arbitrary, so only differences between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
