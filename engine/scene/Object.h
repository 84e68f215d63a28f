#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Entity;
class Component;

// Base of everything a Ref can point at. Each object owns a slot in a global table; the slot's
// generation changes when the object dies, which is how a Ref notices.
class Object {
public:
    Object();
    // A copy is a new object with its own slot.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

    // Looks a live object up by slot; null once it has been destroyed. Inline: every Ref goes
    // through it, many times a frame.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        return slot < slots_.size() && slots_[slot].generation == generation ? slots_[slot].ptr : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialised, so it outlives every object destroyed at exit.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeList_;
    static inline size_t live_ = 0;

    uint32_t slot_;
    uint32_t generation_;
};

// Destruction happens at the end of the current frame (after `delay` seconds of scaled time).
void Destroy(Entity* obj, float delay = 0);
void Destroy(Component* comp, float delay = 0);

}  // namespace engine
