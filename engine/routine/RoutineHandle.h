#pragma once
#include <cstdint>

namespace engine {

// Names a started routine so it can be stopped. A default handle names nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
