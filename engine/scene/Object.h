#pragma once
#include <cstdint>
#include <string>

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

    // Looks a live object up by slot; null once it has been destroyed.
    static Object* Resolve(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    uint32_t slot_;
    uint32_t generation_;
};

// Destruction happens at the end of the current frame (after `delay` seconds of scaled time).
void Destroy(Entity* obj, float delay = 0);
void Destroy(Component* comp, float delay = 0);

}  // namespace engine
