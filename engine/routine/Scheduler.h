#pragma once
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;

// Owns every running routine and resumes them at the two routine points of the frame.
class Scheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineHandle handle);

    // Resumes routines whose wait is over (time, next frame, predicate).
    static void RunTimed();
    // Resumes routines waiting for the end of the frame.
    static void RunEndOfFrame();
    static size_t Count();
    static void Clear();

private:
    struct Entry;
    static void Resume(Entry& e);
    static void Compact();
    static std::vector<std::unique_ptr<Entry>>& Entries();
};

}  // namespace engine
