#pragma once
// Counts the heap allocations of each thread: include it in exactly one source file of a test or
// benchmark program (it replaces the global operator new), then read allocationCount() before and after
// the code in question. Other threads (the mixer, the driver's) do not count on this one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace alloccount {
inline thread_local int64_t count = 0;
}  // namespace alloccount

inline int64_t allocationCount() {
    return alloccount::count;
}

// Kept out of line: inlined into a caller, the optimiser would take free() after the built-in new for a
// mismatch.

[[gnu::noinline]] void* operator new(std::size_t n) {
    ++alloccount::count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++alloccount::count;
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) {
    ++alloccount::count;
    const auto align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (std::max<std::size_t>(n, 1) + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
