/*
 * Walks the player through a row of page buttons, one active at a time. Show opens page 0, and
 * each page's click is bound to the step after it, ending in CloseIntro, which marks the intro as
 * seen and opens the next window. Keys take the same path, as Update simulates a click on the
 * active page.
 */
#include "game/ui/UIIntro.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerRouter.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"
#include "game/ui/ContinueKey.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UIIntro, UIWindow, DESKRAID_FIELD(buttonList))
DESKRAID_METHOD(UIIntro, ShowIntro);
DESKRAID_METHOD(UIIntro, CloseIntro);

namespace {
void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}
}  // namespace

void UIIntro::Show() {
    UIWindow::Show();
    ShowIntro(0);
}

void UIIntro::Update() {
    // Only while the intro is the window on top: a key meant for a question over it is not a page turn.
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager || manager->TopOfStack() != this || !ContinueKey::Pressed()) return;
    for (const auto& page : buttonList)
        if (page && page->entity()->IsActiveSelf()) {
            engine::PointerRouter::SimulateClick(page->entity());
            // Stop after one page: the click activates the next one, which this loop would
            // otherwise reach and click too.
            return;
        }
}

void UIIntro::ShowIntro(int pageNo) {
    const int pages = static_cast<int>(buttonList.size());
    // Also covers an empty list, where even page 0 is out of range.
    if (pageNo < 0 || pageNo >= pages) return;
    // Only the page just before is hidden, so pages have to be shown in order.
    if (pageNo > 0 && buttonList[static_cast<size_t>(pageNo - 1)])
        Util::SetActive(buttonList[static_cast<size_t>(pageNo - 1)]->entity(), false);
    engine::Button* page = buttonList[static_cast<size_t>(pageNo)].Get();
    if (page) {
        Util::SetActive(page->entity(), true);
        // With three pages, page 0 leads to ShowIntro(1), page 1 to ShowIntro(2) and page 2 to
        // CloseIntro.
        if (pageNo + 1 < pages)
            engine::MethodCall::Add(page->onClick, engine::MethodCall(this, "ShowIntro", pageNo + 1));
        else
            engine::MethodCall::Add(page->onClick, engine::MethodCall(this, "CloseIntro"));
    }
    Play(eSoundType::Page);
}

void UIIntro::CloseIntro() {
    USER::INFO().IsIntro = true;
    if (UIWindowManager* manager = UIWindowManager::Get()) {
        manager->CloseWindow(eUIWindowType::UIIntro);
        // Whole days are compared, so attendance already taken today leads straight to the lobby.
        const bool due = LocalClock::DayOf(USER::INFO().AttendanceDate) < LocalClock::TodayTicks();
        manager->ShowWindow(due ? eUIWindowType::UIAttendance : eUIWindowType::UILobby);
    }
    Play(eSoundType::Click);
}

}  // namespace game
