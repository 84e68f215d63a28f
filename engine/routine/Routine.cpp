/*
 * Each awaitable suspends a routine by writing into its promise the kind of wait and, where
 * needed, the time, frame or predicate that ends it. Nothing here resumes a routine; the scheduler
 * reads these fields later and decides.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A throwing routine ends; the game goes on.
    try {
        // Once this function returns, the coroutine goes on to final_suspend, so a routine
        // awaiting this one resumes as if it had finished.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void Delay::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Scaled;
    p.until = Time::timePrecise() + seconds;
}

void RealDelay::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Realtime;
    p.until = Time::realTimePrecise() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::NextFrame;
    // Ready wants a greater count, so a wait begun in frame 10 ends in frame 11 at the earliest.
    p.frame = Time::frameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::EndOfFrame;
}

void Until::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::Wait::Until;
    p.predicate = std::move(predicate);
}

void AsLongAs::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::Wait::While;
    p.predicate = std::move(predicate);
}

}  // namespace engine
