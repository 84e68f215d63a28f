// The attendance window's extra rewards are worth having for a player who also clears the game: none
// of them is a coworker that the all-clear grants anyway.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "game/profile/UserInfo.h"
#include "game/ui/AttendanceReward.h"
#include "game/ui/UIAttendance.h"
#include "tests/scenarios/WindowsFixture.h"

namespace scenario {
namespace {

// The coworkers the all-clear grants, in its order.
const std::vector<int64_t> kAllClearChars = {3, 4, 5};

// A player who took the first two terms' extras and then won the first all-clear's coworker collects
// the last day of the third term: the extra of that term adds to what he has.
class AttendanceExtraTest : public WindowsFixture {};

TEST_F(AttendanceExtraTest, TheThirdTermsExtraIsNotTheFirstAllClearsCoworker) {
    ClockAt clock(kMorning);
    StartGame([](game::UserInfo& info) {
        info.AttendanceDate = 0;
        info.AttendanceCount = 44;
        info.CharList = {1, 2, 3};
    });
    auto* window = dynamic_cast<game::UIAttendance*>(h.Window(eUIWindowType::UIAttendance));
    ASSERT_NE(window, nullptr);
    for (const game::AttendanceReward& extra : window->ExtraRewardList) {
        if (extra.ItemType != game::eItemType::Char) continue;
        EXPECT_EQ(std::count(kAllClearChars.begin(), kAllClearChars.end(), extra.Value), 0)
            << "coworker " << extra.Value << " also comes with an all-clear";
    }

    const game::UserInfo before = h.Profile();
    ASSERT_TRUE(Tap(window->buttonReward->entity()));
    const game::UserInfo& after = h.Profile();
    ASSERT_EQ(after.AttendanceCount, 45);
    const bool gained = after.Cash > before.Cash || after.CharList.size() > before.CharList.size() ||
                        after.ItemList.size() > before.ItemList.size();
    EXPECT_TRUE(gained) << "the extra reward added nothing";
    EXPECT_EQ(Stored().Cash, after.Cash);
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
