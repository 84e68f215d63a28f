/*
 * Gives every object a numbered slot in one global table, so that a slot and generation pair can
 * later be checked against what lives there. Construction reuses a freed slot before growing the
 * table, and destruction clears the pointer and hands the slot back.
 */
#include "engine/scene/Object.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
SlotTable& Table() {
    static SlotTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot_].ptr = this;
    generation_ = t.slots[slot_].generation;
    ++t.live;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    auto& t = Table();
    assert(t.slots[slot_].ptr == this);
    t.slots[slot_].ptr = nullptr;
    // A handle taken at generation 1 stops matching here, even when the slot's next object arrives
    // with generation 2.
    ++t.slots[slot_].generation;
    t.freeList.push_back(slot_);
    --t.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.ptr : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
