/*
 * Plays the game by itself through injected taps, drags and key presses. One routine, Run, looks
 * once per pass for the window that is shown and awaits the routine for it, so only one action is
 * under way at a time. Since a tap or a wait can close a window, the routines look windows up
 * again or hold them in a Ref that they test after each wait. Progress is kept in the game's
 * profile and windows rather than here, so an unfinished step is simply met again on a later pass.
 * Stages themselves are handed to a StagePlayer.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Reflect.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/autoplay/ScreenInput.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/ShopDataAccess.h"
#include "game/data/SkillDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/Skill.h"
#include "game/ui/UIAttendance.h"
#include "game/ui/UIInform.h"
#include "game/ui/UIIntro.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIShopBuy.h"
#include "game/ui/UIShopItem.h"
#include "game/ui/UIShopList.h"
#include "game/ui/UISkillInventory.h"
#include "game/ui/UISkillSlot.h"
#include "game/ui/UITitle.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/UIWindowMessage.h"

namespace game {

DESKRAID_COMPONENT(AutoPlayer, engine::Component)

namespace {

// Frames a tap needs to land (down, up) and the window it opens to come up: input arrives a frame at a
// time, however long a frame lasts.
constexpr int kSettle = 4;
// A window's entrance tween (0.2 s) and a little more; waits are told in seconds of the unscaled clock,
// since the window may draw at 8 frames a second or at 144.
constexpr float kTween = 0.25f;

// The window of that type when it exists and is shown; never creates one.
template <class T = UIWindow>
T* Shown(eUIWindowType type) {
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager) return nullptr;
    for (const UIWindowData& data : manager->DataList)
        if (data.WindowType == type && data.Instance && data.Instance->IsActiveSelf())
            return data.Instance->GetComponent<T>();
    return nullptr;
}

engine::Entity* ObjectOf(engine::Button* button) {
    return button ? button->entity() : nullptr;
}

engine::Entity* Named(UIWindow* window, std::string_view path) {
    if (!window) return nullptr;
    engine::Transform* t = window->transform()->Find(path);
    return t ? t->entity() : nullptr;
}

bool Owns(eItemStringIndex item) {
    User* user = User::INSTANCE();
    return user && user->IsChargeItem(item);
}

bool Owned(int32_t itemIndex) {
    const auto& items = USER::INFO().ItemList;
    return std::find(items.begin(), items.end(), itemIndex) != items.end();
}

}  // namespace

AutoPlayer* AutoPlayer::Begin(StagePlayer::Style style) {
    engine::Entity* go = engine::Entity::Create("AutoPlayer");
    // The run starts at the title and goes on in the game scene, so its entity must outlive the
    // scene change.
    engine::SceneManager::KeepAcrossScenes(go);
    auto* player = go->AddComponent<AutoPlayer>();
    player->style = style;
    return player;
}

void AutoPlayer::Start() {
    StartRoutine(Run());
}

// True only when the screen differs from the last one noted, so a lobby handled on several passes
// in a row is logged once.
bool AutoPlayer::Passing(std::string_view what) {
    if (last_ == what) return false;
    last_ = what;
    engine::Log::Info("autoplay: {}", what);
    return true;
}

// The text is taken by value so that it stays alive in the routine across the wait. Only the first
// arrival at a screen waits; a repeated pass over the same one goes straight on.
engine::Routine AutoPlayer::Arrive(std::string what) {
    // A window just up is still growing in; a tap now could land beside the button.
    if (Passing(what)) co_await WaitSeconds(kTween);
}

engine::Routine AutoPlayer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
}

engine::Routine AutoPlayer::WaitSeconds(float seconds) {
    // The wait follows the clock and not a frame count: 0.25 seconds is about 2 frames at 8 frames
    // a second and about 36 at 144.
    const double until = engine::Time::realTimePrecise() + seconds;
    while (engine::Time::realTimePrecise() < until) co_await engine::NextFrame();
}

// The settling frames are spent only when the tap was delivered. Otherwise this adds no wait, and
// a loop around it needs a frame wait of its own.
engine::Routine AutoPlayer::Tap(engine::Entity* g) {
    if (ScreenInput::Tap(g)) co_await Wait(kSettle);
}

engine::Routine AutoPlayer::Drag(engine::Entity* item, engine::Entity* onto) {
    // Both points are taken before the press, so the path stays fixed even if the item moves along
    // with the pointer.
    const std::optional<engine::Vec2> from = ScreenInput::ScreenPointOf(item);
    const std::optional<engine::Vec2> to = ScreenInput::ScreenPointOf(onto);
    if (!from || !to) co_return;
    ScreenInput::Down(*from);
    co_await engine::NextFrame();
    // Past the drag threshold first, then across in a few steps, as a finger goes.
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        // Dragging from x 100 to x 700 moves to 212 (a sixth of the way plus 12), then 300, 400,
        // 500, 600 and 700. The extra 12 is in the first step alone, so the last one ends exactly
        // on the target.
        ScreenInput::Move(*from + (*to - *from) * t + engine::Vec2{i == 1 ? 12.0f : 0.0f, 0});
        co_await engine::NextFrame();
    }
    ScreenInput::Up(*to);
    co_await Wait(kSettle);
}

engine::Routine AutoPlayer::Run() {
    while (true) {
        // A pass can match no window or have its tap refused; this wait keeps such passes from
        // spinning within a single frame.
        co_await engine::NextFrame();
        // The order of these tests is the priority when several windows are shown at once. A
        // message over the lobby is answered before the lobby is touched, and the stage comes
        // last, when no window above it in the chain matched.
        if (engine::Ref<UIWindowMessage> message = Shown<UIWindowMessage>(eUIWindowType::UIWindowMessage)) {
            co_await Arrive("message");
            if (message) co_await Tap(ObjectOf(message->buttonOK.Get()));
        } else if (engine::Ref<UIInform> inform = Shown<UIInform>(eUIWindowType::UIInform)) {
            co_await Arrive("notice");
            if (inform) co_await Tap(ObjectOf(inform->buttonClose.Get()));
        } else if (auto* buy = Shown<UIShopBuy>(eUIWindowType::UIShopBuy)) {
            // Shop confirms its own purchase while Run is waiting for it, so a purchase window met
            // here is not part of a running purchase and is cancelled.
            co_await Tap(ObjectOf(buy->btnCancel.Get()));
        } else if (Shown(eUIWindowType::UITitle)) {
            co_await Title();
        } else if (Shown(eUIWindowType::UIIntro)) {
            co_await Intro();
        } else if (Shown(eUIWindowType::UIAttendance)) {
            co_await Attendance();
        } else if (UIWindow* reward = Shown(eUIWindowType::UIRankUpReward)
                                          ? Shown(eUIWindowType::UIRankUpReward)
                                          : Shown(eUIWindowType::UIReward)) {
            // The Ref is tested after the entrance wait, as the window may be gone by then.
            engine::Ref<UIWindow> shown(reward);
            co_await Arrive(std::string(EnumName(reward->WindowType)));
            if (shown) co_await Tap(Named(shown.Get(), "Panel/Button_Close"));
        } else if (Shown(eUIWindowType::UIAllClear)) {
            co_await Result(eUIWindowType::UIAllClear);
        } else if (Shown(eUIWindowType::UIGameOver)) {
            co_await Result(eUIWindowType::UIGameOver);
        } else if (Shown(eUIWindowType::UIClear)) {
            co_await Result(eUIWindowType::UIClear);
        } else if (auto* shop = Shown<UIShop>(eUIWindowType::UIShop)) {
            // Reached only outside the Shop routine, for example when that routine ended with the
            // shop still open; closing it leads back to the lobby.
            co_await Tap(ObjectOf(shop->buttonClose.Get()));
        } else if (Shown(eUIWindowType::UILobby)) {
            co_await Lobby();
        } else if (UIWindow* menu = MenuOnTop()) {
            // Pause, settings or a help page it never opened itself: out the way a person gets out.
            co_await Arrive(std::string(EnumName(menu->WindowType)));
            // Asked again after the wait, so that Escape is not pressed once the menu has gone.
            if (MenuOnTop()) co_await BackKey();
        } else if (GameManager* game = GameManager::INSTANCE();
                   game && game->IsTimer && !StagePlayer::StageEnded()) {
            co_await Stage();
        }
    }
}

// Only the top of the stack counts: a menu with another window above it gives null.
UIWindow* AutoPlayer::MenuOnTop() {
    UIWindowManager* manager = UIWindowManager::Get();
    UIWindow* top = manager ? manager->TopOfStack() : nullptr;
    return top && UIWindowManager::IsMenu(top->WindowType) ? top : nullptr;
}

engine::Routine AutoPlayer::BackKey() {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    // Press and release fall in different frames, so the key is down for a whole frame before it
    // goes up.
    co_await engine::NextFrame();
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    co_await Wait(4);
}

engine::Routine AutoPlayer::Title() {
    co_await Arrive("title");
    auto* title = Shown<UITitle>(eUIWindowType::UITitle);
    if (!title) co_return;
    co_await Tap(ObjectOf(title->buttonStart.Get()));
    // The title goes with its scene once the bar is full.
    for (const double until = engine::Time::realTimePrecise() + 10;
         engine::Time::realTimePrecise() < until &&
         engine::SceneManager::ActiveScene().name != SceneNames::Game;)
        co_await engine::NextFrame();
}

engine::Routine AutoPlayer::Intro() {
    co_await Arrive("intro");
    auto* intro = Shown<UIIntro>(eUIWindowType::UIIntro);
    if (!intro) co_return;
    // Taps one page per call, the first whose button is active; Run calls again for the next page
    // as long as the intro is shown.
    for (const auto& page : intro->buttonList)
        if (page && page->entity()->IsActiveInTree()) {
            co_await Tap(page->entity());
            co_return;
        }
    co_await engine::NextFrame();
}

engine::Routine AutoPlayer::Attendance() {
    co_await Arrive("attendance");
    engine::Ref<UIAttendance> window(Shown<UIAttendance>(eUIWindowType::UIAttendance));
    if (!window) co_return;
    if (window->buttonReward && window->buttonReward->clickable) {
        const int before = USER::INFO().AttendanceCount;
        co_await Tap(ObjectOf(window->buttonReward.Get()));
        // The day count is compared with the one before the tap, so a collection is logged only if
        // the profile really changed.
        if (USER::INFO().AttendanceCount != before)
            engine::Log::Info("autoplay: attendance collected, day {}", USER::INFO().AttendanceCount);
    }
    // The reward tap may have closed the window already, hence the second test.
    if (window) co_await Tap(ObjectOf(window->buttonClose.Get()));
}

// Fills empty slots, shops, fills slots again if the shop hid the lobby, and then starts the
// stage. When Shop finds nothing to buy, the lobby is still shown and the second Equip is skipped.
engine::Routine AutoPlayer::Lobby() {
    co_await Arrive("lobby");
    co_await Equip();
    co_await Shop();
    if (!Shown(eUIWindowType::UILobby)) {
        // Back from the shop the lobby shows again; the new item may bring a slot.
        for (const double until = engine::Time::realTimePrecise() + 1;
             engine::Time::realTimePrecise() < until && !Shown(eUIWindowType::UILobby);)
            co_await engine::NextFrame();
        co_await Equip();
    }
    auto* lobby = Shown<UILobby>(eUIWindowType::UILobby);
    // If the lobby has not come back within the second, the routine ends here, and Run starts it
    // again once the lobby is shown.
    if (!lobby) co_return;
    const UserInfo& info = USER::INFO();
    engine::Log::Info("autoplay: stage {} with skills {}, {}, {}", info.StageID, info.SlotList[0],
                      info.SlotList[1], info.SlotList[2]);
    co_await Tap(ObjectOf(lobby->buttonPlay.Get()));
}

engine::Routine AutoPlayer::Equip() {
    engine::Ref<UILobby> lobby(Shown<UILobby>(eUIWindowType::UILobby));
    if (!lobby || !lobby->skillInventory) co_return;
    // Two slots are usable, and three with the unlock item; the second limit in the loop keeps the
    // index within the lobby's own list.
    const size_t inUse = Owns(eItemStringIndex::ITEM_UNLOCK_SLOT) ? 3 : 2;
    for (size_t i = 0; i < inUse && i < lobby->equipSkillList.size(); ++i) {
        // The drag for the previous slot took several frames, in which the lobby may have closed.
        if (!lobby) co_return;
        auto& slots = USER::INFO().SlotList;
        // Only empty slots, marked 0, are filled; a skill already equipped is not replaced.
        if (slots[i] != 0) continue;
        UISkillSlot* slot = lobby->equipSkillList[i].Get();
        if (!slot || !slot->IsDropTarget()) continue;
        Skill* choice = nullptr;
        for (const auto& ref : lobby->skillInventory->skills) {
            Skill* entry = ref.Get();
            if (!entry || !entry->Info || entry->IsLocked() || !entry->entity()->IsActiveInTree()) continue;
            bool clash = false;
            // Two equipped skills may not share a SkillType. If slot 1 holds a skill of the same
            // type as the first entry, that entry is passed over and the next one tried. Empty
            // slots are left out of the comparison.
            for (int32_t equipped : slots)
                if (const SkillData* other = equipped ? SKILLDATA::GetData(equipped) : nullptr)
                    clash = clash || other->SkillType == entry->Info->SkillType;
            if (!clash) {
                choice = entry;
                break;
            }
        }
        // The choice does not depend on which slot is being filled, so if no skill fits this one,
        // none fits the later ones either.
        if (!choice) break;
        co_await Drag(choice->entity(), slot->entity());
        // The profile is read back because the drag may not have landed; a slot still at 0 is
        // tried again at the next Equip.
        if (USER::INFO().SlotList[i] != 0)
            engine::Log::Info("autoplay: equipped skill {} in slot {}", USER::INFO().SlotList[i], i + 1);
    }
}

// Decides on the purchase from the data tables before opening the shop, so the lobby is not left
// for nothing. The rows picked here are used across many frames, so they must stay in place until
// the routine ends.
engine::Routine AutoPlayer::Shop() {
    auto* items = ITEMDATA::GetTable();
    auto* offers = SHOPDATA::GetTable();
    if (!items || !offers) co_return;
    const ItemData* want = nullptr;
    // Picks the cheapest item priced in gems that is not owned yet; at equal prices the earlier
    // row stays, because the comparison is strict.
    for (const ItemData* row : items->DataList())
        if (row->BuyType == eBuyType::Gem && !Owned(row->Index) && (!want || row->Price < want->Price))
            want = row;
    if (!want) co_return;
    const UserInfo& info = USER::INFO();
    // The smallest exchange that makes up the difference, when the gems do not cover it.
    const ShopData* exchange = nullptr;
    if (info.Cash < want->Price) {
        // One exchange must cover the gap alone. With 120 gems and a price of 300, an offer of 100
        // gems reaches only 220 and is passed over, while one of 200 reaches 320 and qualifies if
        // the salary pays for it. Among those that qualify, the lowest price wins.
        for (const ShopData* row : offers->DataList())
            if (row->BuyType == eBuyType::GameMoney && info.GameMoney >= row->Price &&
                info.Cash + row->Value >= want->Price && (!exchange || row->Price < exchange->Price))
                exchange = row;
        if (!exchange) co_return;
    }
    auto* lobby = Shown<UILobby>(eUIWindowType::UILobby);
    if (!lobby) co_return;
    co_await Tap(ObjectOf(lobby->buttonShop.Get()));
    engine::Ref<UIShop> shop(Shown<UIShop>(eUIWindowType::UIShop));
    if (!shop) co_return;
    co_await Arrive("shop");
    // Both lambdas hold the Ref itself by reference and search afresh at each call, so they return
    // null once the shop is gone and keep no entry from before a tab change.
    auto entryFor = [&shop](eItemType list, int32_t index) -> UIShopItem* {
        if (!shop) return nullptr;
        for (UIShopList* l : shop->GetComponentsInChildren<UIShopList>(true)) {
            if (l->itemType != list) continue;
            for (UIShopItem* item : l->GetComponentsInChildren<UIShopItem>(false))
                if (item->itemIndex == index) return item;
        }
        return nullptr;
    };
    auto tabOf = [&shop](eItemType list) -> engine::Entity* {
        if (!shop) return nullptr;
        for (UIShopList* l : shop->GetComponentsInChildren<UIShopList>(true))
            if (l->itemType == list && l->tab) return l->tab->entity();
        return nullptr;
    };
    if (exchange) {
        co_await Tap(tabOf(eItemType::GameMoney));
        if (UIShopItem* offer = entryFor(eItemType::GameMoney, exchange->Index)) {
            co_await Tap(ObjectOf(offer->buttonBuy.Get()));
            engine::Log::Info("autoplay: exchanged salary for {} gems", exchange->Value);
            if (auto* inform = Shown<UIInform>(eUIWindowType::UIInform))
                co_await Tap(ObjectOf(inform->buttonClose.Get()));
        }
        // The exchange was made on another tab, so the item tab has to be brought back before the
        // item's entry is looked for.
        co_await Tap(tabOf(eItemType::Item));
    }
    if (UIShopItem* entry = entryFor(eItemType::Item, want->Index)) {
        co_await Tap(ObjectOf(entry->buttonBuy.Get()));
        if (auto* buy = Shown<UIShopBuy>(eUIWindowType::UIShopBuy)) {
            co_await Tap(ObjectOf(buy->btnConfirm.Get()));
            // The outcome is read from the profile's item list after the tap, not assumed from the
            // tap itself.
            engine::Log::Info("autoplay: {} item {}", Owned(want->Index) ? "bought" : "could not buy",
                              want->Index);
        }
        if (auto* inform = Shown<UIInform>(eUIWindowType::UIInform))
            co_await Tap(ObjectOf(inform->buttonClose.Get()));
    }
    if (shop) co_await Tap(ObjectOf(shop->buttonClose.Get()));
}

engine::Routine AutoPlayer::Stage() {
    GameManager* game = GameManager::INSTANCE();
    const int32_t stage = game && game->stage ? game->stage->Info.Index : 0;
    Passing("stage " + std::to_string(stage));
    // One StagePlayer is added on the first stage and reused; the style is copied on each call, so
    // a change takes effect with the next Play.
    if (!stagePlayer_) stagePlayer_ = entity()->AddComponent<StagePlayer>();
    stagePlayer_->style = style;
    co_await stagePlayer_->Play();
    // Stopped by a menu over the stage: the loop deals with it and comes back to the same stage.
    if (!StagePlayer::StageEnded()) co_return;
    // Counted only when the stage has ended, so a stage interrupted by a menu and taken up again
    // counts once.
    ++stagesPlayed;
    engine::Entity* player = engine::Entity::Find(ObjectNames::Player);
    PlayerFSM* fsm = player ? player->GetComponent<PlayerFSM>() : nullptr;
    // Without a player object the salary is taken as 0.
    const int64_t salary = fsm ? fsm->GetSalary() : 0;
    const int64_t qualify = game && game->stage ? game->stage->Info.Qualify : 0;
    // The clear window also tells a stage that paid too little.
    const char* result = Shown(eUIWindowType::UIGameOver)   ? "game over"
                         : Shown(eUIWindowType::UIAllClear) ? "all clear"
                         : salary >= qualify                ? "cleared"
                                                            : "failed";
    // A game over counts as such whatever was earned. With 1000 needed, 1200 without a game over
    // adds to stagesCleared, while 900 adds only to stagesPlayed.
    if (Shown(eUIWindowType::UIGameOver))
        ++gameOvers;
    else if (salary >= qualify)
        ++stagesCleared;
    engine::Log::Info("autoplay: stage {} {}, salary {} of {}", stage, result, salary, qualify);
}

engine::Routine AutoPlayer::Result(eUIWindowType type) {
    UIWindow* window = Shown(type);
    if (!window) co_return;
    co_await Arrive(std::string(EnumName(type)));
    // The pointer from before the wait may be stale, so the window is looked up again.
    window = Shown(type);
    if (!window) co_return;
    const char* const* order = nullptr;
    // Buttons are listed by preference and each list ends in null, which stops the loop below.
    // After a clear, the event button is taken if it is active, else Play, and the lobby only when
    // neither is.
    static constexpr const char* kClear[] = {"Panel/Button_Event", "Panel/Button_Play", "Panel/Button_Lobby",
                                             nullptr};
    static constexpr const char* kGameOver[] = {"Panel/Button_Lobby", "Panel/Button_Replay", nullptr};
    static constexpr const char* kAllClear[] = {"Panel/Button_Reward", "Panel/Button_Restart", nullptr};
    order = type == eUIWindowType::UIClear      ? kClear
            : type == eUIWindowType::UIGameOver ? kGameOver
                                                : kAllClear;
    for (const char* const* path = order; *path; ++path) {
        engine::Entity* button = Named(window, *path);
        // Buttons that are absent or hidden are passed over in favour of the next in the list.
        if (!button || !button->IsActiveInTree()) continue;
        co_await Tap(button);
        // The all-clear reward comes first, then the restart; the others leave the window at once.
        if (type != eUIWindowType::UIAllClear) break;
        // The reward tap took several frames and may have closed the window, so it is looked up
        // again before the restart button is sought in it.
        window = Shown(type);
        if (!window) break;
    }
    // A window whose buttons do not lead on yet is waited out rather than tapped at every frame.
    co_await WaitSeconds(0.5f);
}

}  // namespace game
