/*
 * Gives each object a slot in the global table, taking the most recently freed one before growing
 * it.
 */
#include "engine/scene/Object.h"

#include <cassert>

namespace engine {

Object::Object() {
    if (!freeList_.empty()) {
        slot_ = freeList_.back();
        freeList_.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot_].ptr = this;
    generation_ = slots_[slot_].generation;
    ++live_;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    assert(slots_[slot_].ptr == this);
    slots_[slot_].ptr = nullptr;
    // Handles to the dead object keep the old number, so they stay null after the slot is reused.
    ++slots_[slot_].generation;
    freeList_.push_back(slot_);
    --live_;
}

size_t Object::LiveCount() {
    return live_;
}

}  // namespace engine
