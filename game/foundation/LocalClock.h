#pragma once
#include <cstdint>
#include <functional>

namespace game {

// The local date and time in the profile's unit: ticks of 100 ns since 1 January of year 1, local time.
// Attendance and the stage controller's due test read the clock here, so a test can move it.
class LocalClock {
public:
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    // Now, local time.
    static int64_t NowTicks();
    // Today at 00:00, local time.
    static int64_t TodayTicks();
    // The midnight that starts the day of `ticks`.
    static int64_t DayOf(int64_t ticks);

    // Tests: a clock giving "now" in ticks; nullptr goes back to the system clock.
    static void SetForTesting(std::function<int64_t()> now);
};

}  // namespace game
