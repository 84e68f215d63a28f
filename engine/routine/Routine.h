#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library still keeps coroutines under experimental; the compiler takes
// them from std as well.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// A step-wise routine on C++20 coroutines. It belongs to the component that started it and dies with
// it: deactivating or destroying the object ends the routine at its current co_await.
//
//   Routine Blink() { while (true) { co_await Delay(0.5f); ... } }
//   auto h = StartRoutine(Blink());   ...   StopRoutine(h);
//
// A routine runs synchronously up to its first co_await when started. Across a co_await, hold Refs
// rather than raw pointers to other objects. Awaiting another Routine runs it to its end first.
class Routine {
public:
    enum class Wait : uint8_t { None, Scaled, Realtime, NextFrame, EndOfFrame, Until, While };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) {
                    parent.promise().child = {};
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    // The innermost routine that is waiting (a routine awaiting another waits through it).
    Handle Leaf() const {
        Handle h = h_;
        while (h && h.promise().child) h = h.promise().child;
        return h;
    }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

    // Awaiting a routine starts it at once and resumes the awaiter when it has finished.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiter) noexcept {
        h_.promise().parent = awaiter;
        awaiter.promise().child = h_;
        awaiter.promise().wait = Wait::None;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Awaitables. Scaled waits stand still while the time scale is 0; realtime waits do not.
struct Delay {
    float seconds;
    explicit Delay(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct RealDelay {
    float seconds;
    explicit RealDelay(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct AsLongAs {
    std::function<bool()> predicate;
    explicit AsLongAs(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
