#include <gtest/gtest.h>

#include <cstdint>

#include "game/foundation/LocalClock.h"

namespace {

using game::LocalClock;

constexpr int64_t kDay = LocalClock::TicksPerDay;
constexpr int64_t kMinute = 60LL * 10'000'000;

// A day runs from midnight to the last tick before the next midnight; a stored 0 (never) is day 0.
TEST(LocalClockTest, DayOfCutsAtMidnight) {
    const int64_t midnight = 739'000 * kDay;
    struct Case {
        int64_t ticks;
        int64_t day;
    };
    for (const Case c :
         {Case{midnight, midnight}, Case{midnight + 23 * 60 * kMinute + 59 * kMinute, midnight},
          Case{midnight + kDay - 1, midnight}, Case{midnight + kDay, midnight + kDay}, Case{0, 0},
          Case{-5, 0}}) {
        EXPECT_EQ(LocalClock::DayOf(c.ticks), c.day) << c.ticks;
    }
}

// The clock a test sets is the one today and now come from, until it is taken back.
TEST(LocalClockTest, TestClockDecidesTodayUntilReset) {
    static constexpr int64_t at = 739'000 * kDay + 13 * 60 * kMinute;
    LocalClock::SetForTesting([] { return at; });
    EXPECT_EQ(LocalClock::NowTicks(), at);
    EXPECT_EQ(LocalClock::TodayTicks(), 739'000 * kDay);
    LocalClock::SetForTesting(nullptr);
    // The system clock: today lies well after the year 2000 and is a midnight.
    EXPECT_GT(LocalClock::TodayTicks(), 730'000 * kDay);
    EXPECT_EQ(LocalClock::TodayTicks() % kDay, 0);
}

}  // namespace
