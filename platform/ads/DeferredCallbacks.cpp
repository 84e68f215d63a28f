#include "platform/ads/DeferredCallbacks.h"

#include <utility>

#include "engine/core/Time.h"

namespace platform {

void DeferredCallbacks::Post(std::function<void()> callback) {
    if (callback) entries_.push_back({engine::Time::frameCount(), std::move(callback)});
}

void DeferredCallbacks::Pump() {
    const int64_t frame = engine::Time::frameCount();
    // Take each entry off the queue before running it: a callback may post more.
    while (!entries_.empty() && entries_.front().frame != frame) {
        std::function<void()> callback = std::move(entries_.front().callback);
        entries_.pop_front();
        callback();
    }
}

}  // namespace platform
