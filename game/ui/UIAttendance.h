#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/AttendanceReward.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
}

namespace game {

// The daily attendance reward: a term of fifteen daily rewards with a stamp on each day collected and a
// highlight on today's, and for the first four terms an extra reward paid with the term's last day.
//
// Rules worth knowing:
// - It is due when the last collection (AttendanceDate) lies on an earlier calendar day, local time;
//   a collection at any time today makes it not due, one at 23:59 is due again at 00:00.
// - Each collection moves AttendanceCount one day on, however many days passed; missed days are
//   neither lost nor made up. The window is laid out when shown, not again after a collection.
// - The reward lists are layout data: RewardList holds one entry per day of the term, ExtraRewardList
//   one per term with an extra reward.
class UIAttendance : public UIWindow {
public:
    int dayCount = 0;
    engine::Ref<engine::Button> buttonReward;
    engine::Ref<engine::Button> buttonClose;
    std::vector<AttendanceReward> ExtraRewardList;
    std::vector<AttendanceReward> RewardList;

    // Whether today's reward may still be collected.
    static bool IsDue();

    using UIWindow::Show;
    void Show() override;
    void OnGetRewardButtonClicked();
    void OnCloseButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
