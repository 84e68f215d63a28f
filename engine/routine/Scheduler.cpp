/*
 * Keeps started routines in one list and continues them when their waits are over. Start runs a
 * routine to its first suspension; after that RunTimed and RunEndOfFrame test the promise of the
 * innermost waiting routine with Ready and continue it through Resume. Stopping destroys a
 * suspended routine at once but only flags one that is executing, which Resume then destroys.
 * Emptied entries stay in the list until no pass is under way.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

struct Scheduler::Entry {
    uint64_t id;
    Ref<Component> owner;
    // StopAll compares this address without following it, so a component's destructor can still
    // find its routines.
    const Component* ownerPtr;
    Routine routine;
    bool running = false;
    bool cancelled = false;
};

namespace {
uint64_t nextId = 1;
// Counts nested passes, as a routine may start another while it runs; entries are removed only at
// 0.
int iterating = 0;
bool needsCompact = false;

bool Ready(const Routine::promise_type& p, bool endOfFrame) {
    using W = Routine::Wait;
    if (endOfFrame) return p.wait == W::EndOfFrame;
    switch (p.wait) {
        case W::Scaled:
            return Time::timePrecise() >= p.until;
        case W::Realtime:
            return Time::realTimePrecise() >= p.until;
        case W::NextFrame:
            return Time::frameCount() > p.frame;
        case W::Until:
            return p.predicate && p.predicate();
        case W::While:
            return !p.predicate || !p.predicate();
        case W::EndOfFrame:
            return false;
        // Resume resets the wait to None, so a routine suspended by an awaitable that records no
        // wait continues at the next timed pass.
        case W::None:
            return true;
    }
    return false;
}
}  // namespace

std::vector<std::unique_ptr<Scheduler::Entry>>& Scheduler::Entries() {
    static std::vector<std::unique_ptr<Entry>> entries;
    return entries;
}

void Scheduler::Resume(Entry& e) {
    auto leaf = e.routine.Leaf();
    // Cleared before resuming, because the routine may reach its next co_await inside resume and
    // record a new wait there.
    leaf.promise().wait = Routine::Wait::None;
    leaf.promise().predicate = nullptr;
    // A coroutine frame must not be destroyed while it executes, so Stop, StopAll and Clear only
    // set cancelled while this is true.
    e.running = true;
    leaf.resume();
    e.running = false;
    if (e.cancelled || e.routine.done()) {
        e.routine.Reset();
        needsCompact = true;
    }
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto& entries = Entries();
    entries.push_back(
        std::make_unique<Entry>(Entry{nextId++, Ref<Component>(owner), owner, std::move(routine)}));
    Entry& e = *entries.back();
    // Copied before the routine runs, since Compact below may free the entry of a routine that
    // finishes at once.
    RoutineHandle h{e.id};
    ++iterating;  // the vector may grow while the routine runs, but must not shrink
    Resume(e);
    --iterating;
    if (!iterating && needsCompact) Compact();
    return h;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : Entries()) {
        if (e->id != handle.id || !e->routine.valid()) continue;
        if (e->running) {
            e->cancelled = true;
        } else {
            e->routine.Reset();
            needsCompact = true;
        }
        break;
    }
    if (!iterating && needsCompact) Compact();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : Entries()) {
        if (e->ownerPtr != owner || !e->routine.valid()) continue;
        if (e->running) {
            e->cancelled = true;
        } else {
            e->routine.Reset();
            needsCompact = true;
        }
    }
    if (!iterating && needsCompact) Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) {
    if (!handle) return false;
    for (auto& e : Entries())
        if (e->id == handle.id) return e->routine.valid() && !e->cancelled;
    return false;
}

void Scheduler::RunTimed() {
    auto& entries = Entries();
    ++iterating;
    const size_t n = entries.size();  // routines started during this phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries[i];
        if (!e.routine.valid() || e.cancelled) continue;
        if (!e.owner) {
            e.routine.Reset();
            needsCompact = true;
            continue;
        }
        if (Ready(e.routine.Leaf().promise(), false)) Resume(e);
    }
    --iterating;
    if (!iterating && needsCompact) Compact();
}

void Scheduler::RunEndOfFrame() {
    auto& entries = Entries();
    ++iterating;
    // The bound is fixed first, as in RunTimed: with 3 entries, one added at index 3 waits for a
    // later pass.
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries[i];
        if (!e.routine.valid() || e.cancelled || !e.owner) continue;
        if (Ready(e.routine.Leaf().promise(), true)) Resume(e);
    }
    --iterating;
    if (!iterating && needsCompact) Compact();
}

void Scheduler::Compact() {
    auto& entries = Entries();
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->routine.valid(); });
    needsCompact = false;
}

size_t Scheduler::Count() {
    size_t n = 0;
    for (auto& e : Entries()) n += e->routine.valid() && !e->cancelled;
    return n;
}

void Scheduler::Clear() {
    auto& entries = Entries();
    for (auto& e : entries) {
        if (e->running)
            e->cancelled = true;
        else
            e->routine.Reset();
    }
    // During a pass the emptied entries stay, since the loop still indexes up to its starting
    // size.
    if (!iterating) entries.clear();
}

}  // namespace engine
