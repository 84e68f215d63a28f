#pragma once
#include <cstdint>
#include <deque>
#include <functional>

namespace platform {

// The callbacks of a local service, held back so that they arrive the way a networked service's do:
// on the main loop, on a later frame than the one they were posted in, never inside the call that
// caused them. The service's owner runs Pump once a frame (the game's managers do it in Update).
// Callbacks run in the order they were posted; those posted while Pump runs wait for a later frame.
class DeferredCallbacks {
public:
    void Post(std::function<void()> callback);
    void Pump();
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        int64_t frame;
        std::function<void()> callback;
    };
    std::deque<Entry> entries_;
};

}  // namespace platform
