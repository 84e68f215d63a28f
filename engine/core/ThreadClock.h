#pragma once

namespace engine {

// Seconds of CPU this thread has used: what a piece of our own work cost, without the time the
// scheduler gave the core to someone else. A busy machine would otherwise bill its waits to us.
// Falls back to the wall clock where the system has no per-thread clock.
double ThreadCpuSeconds();

}  // namespace engine
