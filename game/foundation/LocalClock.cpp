/*
 * Converts the system's local wall-clock time to 100 ns ticks counted from year 1 and rounds such
 * counts down to midnight, with a replaceable clock whose value is returned unconverted.
 */
#include "game/foundation/LocalClock.h"

#include <chrono>
#include <ctime>

namespace game {

namespace {
constexpr int64_t kDaysFromYear1To1970 = 719'162;
constexpr int64_t kTicksPerSecond = 10'000'000;

std::function<int64_t()>& TestClock() {
    static std::function<int64_t()> clock;
    return clock;
}
}  // namespace

int64_t LocalClock::NowTicks() {
    if (const auto& clock = TestClock()) return clock();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // The local date is counted as if it were UTC, so 2 January 1970 gives 1 in every time zone.
    const int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    const int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return (days + kDaysFromYear1To1970) * TicksPerDay + seconds * kTicksPerSecond;
}

int64_t LocalClock::TodayTicks() {
    return DayOf(NowTicks());
}

int64_t LocalClock::DayOf(int64_t ticks) {
    // Negative counts become 0, the earliest midnight.
    if (ticks < 0) return 0;
    return ticks - ticks % TicksPerDay;
}

void LocalClock::SetForTesting(std::function<int64_t()> now) {
    TestClock() = std::move(now);
}

}  // namespace game
