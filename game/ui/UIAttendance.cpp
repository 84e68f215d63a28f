/*
 * Lays out the attendance calendar and pays the day's reward. Show derives everything from
 * AttendanceCount: the remainder by the term length is the day, the quotient is the term. A click
 * on the reward button pays that day, adds the extra reward on the last day, then moves the count
 * and date on and saves. IsDue reads that date, so it both locks the button and refuses a second
 * collection.
 */
#include "game/ui/UIAttendance.h"

#include <string>

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UIAttendance, UIWindow, DESKRAID_FIELD(buttonReward), DESKRAID_FIELD(buttonClose),
                   DESKRAID_FIELD(ExtraRewardList), DESKRAID_FIELD(RewardList))
DESKRAID_METHOD(UIAttendance, OnGetRewardButtonClicked);
DESKRAID_METHOD(UIAttendance, OnCloseButtonClicked);

namespace {

// Gives null when the entry has no entity or the named child is missing, so a layout may leave out
// parts such as the money label.
engine::Entity* Child(const AttendanceReward& reward, std::string_view name) {
    if (!reward.Reward) return nullptr;
    engine::Transform* t = reward.Reward->transform()->Find(name);
    return t ? t->entity() : nullptr;
}

// The stamp appears with its animation, or (laying out days already collected) without it.
void ShowStamp(engine::Entity* stamp, bool animate) {
    if (!stamp) return;
    Util::SetActive(stamp, true);
    for (engine::Tween* tween : stamp->GetComponentsInChildren<engine::Tween>(true)) {
        // Disabled tweens leave the stamp as it stands; enabled ones are rewound first, so the
        // animation plays from its start.
        tween->SetEnabled(animate);
        if (animate) {
            tween->Rewind();
            tween->PlayForward();
        }
    }
}

void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

}  // namespace

bool UIAttendance::IsDue() {
    // Compares whole days, not elapsed hours. A saved date later than today, as after the clock
    // was set back, is not due either.
    return LocalClock::DayOf(USER::INFO().AttendanceDate) < LocalClock::TodayTicks();
}

void UIAttendance::OnWindowCreated() {
    // The handlers hold a reference rather than a bare this, so a click that arrives after the
    // window is destroyed does nothing.
    engine::Ref<UIAttendance> self(this);
    if (buttonReward)
        engine::MethodCall::Add(buttonReward->onClick, [self] {
            if (self) self->OnGetRewardButtonClicked();
        });
    if (buttonClose)
        engine::MethodCall::Add(buttonClose->onClick, [self] {
            if (self) self->OnCloseButtonClicked();
        });
}

void UIAttendance::Show() {
    UIWindow::Show();
    const UserInfo& info = USER::INFO();
    // With a term of 15, a count of 17 gives day 2 of term 1: the first two days are stamped, the
    // third is highlighted and the second extra reward is shown.
    dayCount = info.AttendanceCount % GlobalType::AttendanceTerm;
    for (size_t i = 0; i < RewardList.size(); ++i) {
        const AttendanceReward& reward = RewardList[i];
        const int day = static_cast<int>(i);
        if (engine::Entity* no = Child(reward, "Label_No"))
            if (auto* label = no->GetComponent<engine::Label>()) label->text = std::to_string(day + 1);
        if (engine::Entity* money = Child(reward, "Label_GameMoney"))
            if (auto* label = money->GetComponent<engine::Label>())
                label->text = Util::GetGameMoneyString(reward.Value);
        if (day < dayCount)
            ShowStamp(Child(reward, "Stamp"), false);
        else
            Util::SetActive(Child(reward, "Stamp"), false);
        Util::SetActive(Child(reward, "Active"), day == dayCount);
    }
    const int term = info.AttendanceCount / GlobalType::AttendanceTerm;
    for (size_t k = 0; k < ExtraRewardList.size(); ++k) {
        Util::SetActive(ExtraRewardList[k].Reward.Get(), static_cast<int>(k) == term);
        // The current term's extra is still uncollected by definition: it is paid with the last
        // day, and that same collection moves the count into the next term.
        Util::SetActive(Child(ExtraRewardList[k], "Stamp_Scale"), false);
    }
    // A window shown again on a later day offers the button again.
    if (buttonReward) {
        buttonReward->clickable = IsDue();
        if (auto* sprite = buttonReward->GetComponent<engine::Sprite>()) sprite->isGray = !IsDue();
        buttonReward->UpdateColor();
    }
}

void UIAttendance::OnGetRewardButtonClicked() {
    // Checked again at the click, because a collection sets the date to now and a further click
    // must not pay twice.
    if (!IsDue()) return;
    User* user = User::INSTANCE();
    if (!user) return;
    UserInfo& info = user->Info;
    if (dayCount >= 0 && static_cast<size_t>(dayCount) < RewardList.size()) {
        const AttendanceReward& reward = RewardList[static_cast<size_t>(dayCount)];
        ShowStamp(Child(reward, "Stamp"), true);
        user->CheckAttendance(reward);
    }
    // Read before the count goes up: with a term of 15, a count of 14 is still term 0 and pays the
    // first extra. After the increment it would already be term 1.
    const int term = info.AttendanceCount / GlobalType::AttendanceTerm;
    if (!RewardList.empty() && static_cast<size_t>(dayCount) == RewardList.size() - 1 &&
        term < GlobalType::AttendanceMaxExtarReward && static_cast<size_t>(term) < ExtraRewardList.size()) {
        const AttendanceReward& extra = ExtraRewardList[static_cast<size_t>(term)];
        ShowStamp(Child(extra, "Stamp_Scale"), true);
        user->CheckAttendance(extra);
    }
    // Count and date change together before the save, so the reward is stored along with the mark
    // that it was collected.
    info.AttendanceCount += 1;
    info.AttendanceDate = LocalClock::NowTicks();
    user->SaveData();
    if (buttonReward) {
        // Locked by hand because the window is not laid out again after a collection; Show applies
        // the same state from IsDue.
        buttonReward->clickable = false;
        if (auto* sprite = buttonReward->GetComponent<engine::Sprite>()) sprite->isGray = true;
        buttonReward->UpdateColor();
    }
    Play(eSoundType::Attendance);
}

void UIAttendance::OnCloseButtonClicked() {
    if (UIWindowManager* manager = UIWindowManager::Get()) {
        manager->CloseWindow(eUIWindowType::UIAttendance);
        manager->ShowWindow(eUIWindowType::UILobby);
    }
    Play(eSoundType::Close);
}

}  // namespace game
