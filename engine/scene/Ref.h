#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

// Weak handle to an Object: false once the object has been destroyed. Hold these across frames and
// across co_await, never raw pointers.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->slotIndex();
            generation_ = p->slotGeneration();
        }
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const {
        Object* o = Object::Resolve(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset() { *this = Ref(); }
    // Identity, even after death: two refs to the same (possibly dead) object are equal.
    bool SameAs(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

}  // namespace engine
