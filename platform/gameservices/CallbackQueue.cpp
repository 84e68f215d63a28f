#include "platform/gameservices/CallbackQueue.h"

#include <algorithm>
#include <utility>

namespace platform {

void CallbackQueue::Post(std::function<void()> callback, int latencyFrames, double latencySeconds,
                         double now) {
    entries_.push_back(
        {std::move(callback), pumps_ + std::max(latencyFrames, 1), now + std::max(latencySeconds, 0.0)});
}

void CallbackQueue::Pump(double now) {
    ++pumps_;
    // Take the due ones out first: a callback may post more (or clear the queue) while it runs.
    std::vector<Entry> due;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return e.duePump > pumps_ || e.dueTime > now; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(entries_.end()));
    entries_.erase(keep, entries_.end());
    for (Entry& e : due) e.callback();
}

}  // namespace platform
