#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Results of a simulated service, held back until a later frame. The owner calls Pump once per frame;
// a callback posted with a latency of n frames and s seconds runs in the n-th Pump after it was posted,
// or later if s seconds of real time have not passed by then. n is at least 1, so nothing posted runs
// before the call that posted it has returned, and a callback posted while Pump runs waits for a later
// Pump. Due callbacks run in the order they were posted.
class CallbackQueue {
public:
    void Post(std::function<void()> callback, int latencyFrames, double latencySeconds, double now);
    void Pump(double now);
    size_t pending() const { return entries_.size(); }
    // Drops everything without running it.
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::function<void()> callback;
        int64_t duePump;
        double dueTime;
    };
    std::vector<Entry> entries_;
    int64_t pumps_ = 0;
};

}  // namespace platform
