/*
 * Drives the running game to a named screen and tells when it is there. A table gives each name a
 * way to get there and, for most, the window that counts as arrival. Begin puts a driver on an
 * entity of its own, whose Run routine goes through the title, takes the steps of that way and
 * sets reached_ once the goal is up. Ready can be polled meanwhile; if it never turns true,
 * Missing says how far the game got, from the step_ text the routines update as they go.
 */
#include "app/ShowState.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestDriver.h"
#include "game/autoplay/ScreenInput.h"
#include "game/autoplay/StagePlayer.h"
#include "game/data/STRING.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/UIAllClear.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIShopItem.h"
#include "game/ui/UITitle.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"

namespace app {

namespace {

using game::eUIWindowMsg;
using game::eUIWindowType;

// How a name is reached.
enum class Way {
    Title,       // the title as it comes up
    Office,      // the first window of the game scene (the profile decides: intro, attendance, lobby)
    Over,        // a window shown over the lobby
    ShopTab,     // the shop, on its second tab
    Buy,         // the shop's first Buy, tapped
    Message,     // the restart question of the game-over window's lobby button
    Stage,       // the stage in play, played by the game's careful player
    Pause,       // the back key in play
    Clear,       // the clock runs out with the qualifying salary
    Fail,        // the clock runs out with nothing earned
    Caught,      // the boss catches the player
    Reward,      // the all-clear's reward button
    VideoBonus,  // the bonus after a video watched on the results window
    EventStage,  // the revenge event stage in play
    CountDown,   // the lobby's Play, the count-down's first number
    InPlay,      // a window shown over the stage in play
};

// `window` is empty for the two stage entries, where Ready looks at the running stage instead.
// `msg` is for windows that are shown with a message.
struct Entry {
    std::string name;
    Way way;
    std::optional<eUIWindowType> window;
    std::optional<eUIWindowMsg> msg;
};

// "MSG_SYSTEM_SHOP_NO_CASH" -> "shop-no-cash".
std::string NoticeName(eUIWindowMsg msg) {
    // The prefix's 11 characters are cut off without being compared, so every message name has to
    // begin with it.
    std::string s(game::EnumName(msg));
    s.erase(0, std::string_view("MSG_SYSTEM_").size());
    for (char& c : s) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Built at the first call and never changed after, so the pointers Find returns stay good for the
// whole run. Run relies on that, holding one across many frames.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        using T = eUIWindowType;
        std::vector<Entry> e = {
            {"title", Way::Title, T::UITitle, {}},
            {"intro", Way::Office, T::UIIntro, {}},
            {"attendance", Way::Office, T::UIAttendance, {}},
            {"lobby", Way::Office, T::UILobby, {}},
            {"shop", Way::Over, T::UIShop, {}},
            {"shop-exchange", Way::ShopTab, T::UIShop, {}},
            {"buy", Way::Buy, T::UIShopBuy, {}},
            {"settings", Way::Over, T::UISet, {}},
        };
        const T help[] = {T::UITutorial1, T::UITutorial2, T::UITutorial3, T::UITutorial4,
                          T::UITutorial5, T::UITutorial6, T::UITutorial7};
        for (int i = 0; i < 7; ++i) e.push_back({"help-" + std::to_string(i + 1), Way::Over, help[i], {}});
        e.insert(e.end(), {
                              {"stage", Way::Stage, {}, {}},
                              {"event-stage", Way::EventStage, {}, {}},
                              {"count-down", Way::CountDown, T::UICount, {}},
                              {"pause", Way::Pause, T::UIPause, {}},
                              {"clear", Way::Clear, T::UIClear, {}},
                              {"fail", Way::Fail, T::UIClear, {}},
                              {"rank-up", Way::Clear, T::UIRankUp, {}},
                              {"video-bonus", Way::VideoBonus, T::UIRankUpReward, {}},
                              {"rank-down", Way::Caught, T::UIRankDown, {}},
                              {"game-over", Way::Caught, T::UIGameOver, {}},
                              {"message", Way::Message, T::UIWindowMessage, {}},
                              {"all-clear", Way::Clear, T::UIAllClear, {}},
                              {"reward", Way::Reward, T::UIReward, {}},
                              {"event", Way::InPlay, T::UIEventRevenge, {}},
                              {"cloud-save", Way::Over, T::UIWaiting, eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE},
                              {"cloud-load", Way::Over, T::UIWaiting, eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD},
                          });
        // Each message gets its name from the enum, so a new one is listed without an edit here.
        // The two cloud messages are skipped because they have entries above, on the waiting
        // window.
        for (int m = 0; m < static_cast<int>(eUIWindowMsg::Count); ++m) {
            const auto msg = static_cast<eUIWindowMsg>(m);
            if (msg == eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE || msg == eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD)
                continue;
            e.push_back({"notice-" + NoticeName(msg), Way::Over, T::UIInform, msg});
        }
        return e;
    }();
    return entries;
}

const Entry* Find(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

// The held state stays this long before it counts as settled: the entrance tweens (0.2 s) and a
// little more, on the unscaled clock, so a window over a stopped stage settles too.
constexpr float kSettleSeconds = 0.6f;
// The stage is played this long before it is shown.
constexpr float kPlaySeconds = 4.0f;

engine::Ref<ShowState>& Driver() {
    static engine::Ref<ShowState> driver;
    return driver;
}

// Null when there is no player entity or it lacks the component, so each caller tests the result.
game::PlayerFSM* ThePlayer() {
    engine::Entity* go = engine::Entity::Find(game::ObjectNames::Player);
    return go ? go->GetComponent<game::PlayerFSM>() : nullptr;
}

}  // namespace

std::vector<std::string> ShowState::Names() {
    std::vector<std::string> names;
    for (const Entry& e : Entries()) names.push_back(e.name);
    return names;
}

bool ShowState::Known(std::string_view name) {
    return Find(name) != nullptr;
}

// An unknown name still gives a driver, but its Run ends at once and Ready stays false; Known
// tells beforehand.
ShowState* ShowState::Begin(const std::string& name) {
    engine::Entity* go = engine::Entity::Create("ShowState");
    // The way leads from the title scene into the game scene, and the routine has to live through
    // that change.
    engine::SceneManager::KeepAcrossScenes(go);
    auto* driver = go->AddComponent<ShowState>();
    driver->name_ = name;
    if (const Entry* e = Find(name)) driver->target_ = e->window;
    Driver() = engine::Ref<ShowState>(driver);
    return driver;
}

ShowState* ShowState::Current() {
    return Driver().Get();
}

void ShowState::OnDestroy() {
    // A newer Begin may already have taken the place, and an older driver going away must not
    // clear it.
    if (Driver().Get() == this) Driver() = {};
}

void ShowState::Start() {
    // Run looks up name_, which Begin sets only after AddComponent returns, so the routine must
    // not start before that.
    StartRoutine(Run());
}

// Being listed is not enough: the window needs an instance, and that instance has to be switched
// on.
bool ShowState::Shown(eUIWindowType type) const {
    game::UIWindowManager* manager = game::UIWindowManager::Get();
    if (!manager) return false;
    for (const game::UIWindowData& data : manager->DataList)
        if (data.WindowType == type && data.Instance && data.Instance->IsActiveSelf()) return true;
    return false;
}

// reached_ stays set once the goal was met, but the screen is tested again at each call, so a
// window that closes afterwards makes this false again. Missing has a message of its own for that
// case.
bool ShowState::Ready() const {
    if (!reached_) return false;
    if (target_) return Shown(*target_);
    // The stage in play: its clock runs and no result has come.
    const game::GameManager* game = game::GameManager::Existing();
    return game && game->IsTimer && !game::StagePlayer::StageEnded();
}

std::string ShowState::Missing() const {
    if (reached_) return "'" + name_ + "' was reached but did not stay on the screen";
    return "the game never got to '" + name_ + "' (it stopped at " + step_ + ")";
}

// Counts real time, so it also ends while the game's own clock is stopped. It checks once a frame
// and may run over by up to a frame; zero seconds returns without waiting for one.
engine::Routine ShowState::WaitSeconds(float seconds) {
    const double until = engine::Time::realTimePrecise() + seconds;
    while (engine::Time::realTimePrecise() < until) co_await engine::NextFrame();
}

engine::Routine ShowState::Tap(engine::Entity* g) {
    // A window just up is still growing in; a tap now could land beside the button.
    co_await WaitSeconds(0.3f);
    // With no entity, or a tap that does not land, the routine just returns. The failure shows
    // later, when the window the caller waits for does not come. After a hit, four frames give the
    // game time to act on it.
    if (g && game::ScreenInput::Tap(g))
        for (int i = 0; i < 4; ++i) co_await engine::NextFrame();
}

// The waits here have no time limit, unlike the last one in Run. Whoever polls Ready has to give
// up on its own, and step_ then names the place.
engine::Routine ShowState::EnterOffice() {
    step_ = "the title";
    game::UITitle* title = nullptr;
    // The component can be found before its window is up, so both are asked for.
    while (!(title = engine::FindFirst<game::UITitle>()) || !Shown(eUIWindowType::UITitle))
        co_await engine::NextFrame();
    const Entry* e = Find(name_);
    // The event is set while the title is still up, so it is in place before the game scene loads.
    if (e && e->way == Way::EventStage)
        if (game::User* user = game::User::INSTANCE()) user->EventType = game::eEventType::Revenge;
    co_await Tap(title->buttonStart ? title->buttonStart->entity() : nullptr);
    step_ = "the title's Start";
    while (engine::SceneManager::ActiveScene().name != game::SceneNames::Game) co_await engine::NextFrame();
    // The first window the profile brings up.
    step_ = "the game scene's first window";
    // The profile decides which of the three comes first, so any of them will do.
    while (!Shown(eUIWindowType::UIIntro) && !Shown(eUIWindowType::UIAttendance) &&
           !Shown(eUIWindowType::UILobby))
        co_await engine::NextFrame();
    co_await WaitSeconds(0.3f);
}

// Goes on only from the lobby: if the profile opens on another window, this waits until the lobby
// comes up. It returns when the stage's clock starts, which is after the count-down.
engine::Routine ShowState::StartStage() {
    step_ = "the lobby";
    while (!Shown(eUIWindowType::UILobby)) co_await engine::NextFrame();
    game::UILobby* lobby = engine::FindFirst<game::UILobby>();
    co_await Tap(lobby && lobby->buttonPlay ? lobby->buttonPlay->entity() : nullptr);
    step_ = "the count-down";
    for (;;) {
        const game::GameManager* game = game::GameManager::Existing();
        if (game && game->IsTimer) break;
        co_await engine::NextFrame();
    }
}

// The title, the two stage ways and the count-down set reached_ themselves and return. The other
// ways leave the switch for the shared wait at the end, which reads target_, so a new entry
// without a window must return early as well.
engine::Routine ShowState::Run() {
    const Entry* e = Find(name_);
    if (!e) co_return;
    using T = eUIWindowType;
    if (e->way == Way::Title) {
        while (!Shown(T::UITitle)) co_await engine::NextFrame();
        co_await WaitSeconds(kSettleSeconds);
        reached_ = true;
        co_return;
    }
    co_await EnterOffice();
    game::UIWindowManager* manager = game::UIWindowManager::Get();
    step_ = "showing the window";
    switch (e->way) {
        case Way::Office:
            // The profile may have brought this window up already; it is only shown when it did
            // not.
            if (!Shown(*e->window) && manager) manager->ShowWindow(*e->window);
            break;
        case Way::Over:
            if (!manager) break;
            if (e->msg)
                manager->ShowWindow(*e->window, *e->msg);
            else
                manager->ShowWindow(*e->window);
            break;
        case Way::ShopTab:
        case Way::Buy:
            if (!manager) break;
            manager->ShowWindow(T::UIShop);
            if (e->way == Way::ShopTab) {
                co_await Tap(engine::UITestDriver::Find("ScreenRoot/Camera/UIShop/Panel/Tab_Exchange"));
            } else {
                // The first entry the player can tap.
                engine::Entity* buy = nullptr;
                // Tap has its own wait, but the hit test below runs before it and needs the shop
                // at its full size.
                co_await WaitSeconds(0.3f);
                // Entries whose button cannot be hit are passed over. If none is left, `buy` stays
                // null, nothing is tapped and the wait at the end runs out.
                for (game::UIShopItem* item : engine::FindAll<game::UIShopItem>())
                    if (item->buttonBuy && game::ScreenInput::IsHittable(item->buttonBuy->entity())) {
                        buy = item->buttonBuy->entity();
                        break;
                    }
                co_await Tap(buy);
            }
            break;
        case Way::Stage:
        case Way::EventStage: {
            co_await StartStage();
            auto* player = entity()->AddComponent<game::StagePlayer>();
            // The stage is played by a second routine beside this one, which only lets
            // kPlaySeconds pass. Ready still turns false if the stage ends after that.
            player->StartRoutine(player->Play());
            step_ = "the stage in play";
            co_await WaitSeconds(kPlaySeconds);
            reached_ = true;
            engine::Log::Info("show: {} is on the screen", name_);
            co_return;
        }
        // StartStage is no use here, as it returns only once the count-down is over.
        case Way::CountDown: {
            step_ = "the lobby";
            while (!Shown(T::UILobby)) co_await engine::NextFrame();
            game::UILobby* lobby = engine::FindFirst<game::UILobby>();
            co_await Tap(lobby && lobby->buttonPlay ? lobby->buttonPlay->entity() : nullptr);
            // Its first number is up for a second: the picture is taken within it.
            step_ = "waiting for UICount";
            while (!Shown(T::UICount)) co_await engine::NextFrame();
            // Shorter than kSettleSeconds, because 0.6 s would use up more than half of the second
            // this number is shown.
            co_await WaitSeconds(0.3f);
            reached_ = true;
            engine::Log::Info("show: {} is on the screen", name_);
            co_return;
        }
        case Way::InPlay:
            co_await StartStage();
            co_await WaitSeconds(0.5f);
            if (manager) manager->ShowWindow(*e->window);
            break;
        case Way::Pause:
            co_await StartStage();
            co_await WaitSeconds(0.5f);
            engine::Input::InjectKeyDown(engine::KeyCode::Escape);
            // The frame between the two lets the game see the key go down before it comes up.
            co_await engine::NextFrame();
            engine::Input::InjectKeyUp(engine::KeyCode::Escape);
            break;
        case Way::Clear:
        case Way::Fail:
        case Way::Reward:
        case Way::VideoBonus: {
            co_await StartStage();
            co_await WaitSeconds(0.5f);
            game::GameManager* game = game::GameManager::Existing();
            // Set before the clock is cut, because the result is judged from it. Only Fail, or a
            // missing stage, gives 0; the others get exactly the qualifying amount. The limit
            // below only ever shrinks to 0.1 s, so a stage about to end is not prolonged.
            if (game::PlayerFSM* player = ThePlayer())
                player->salary = e->way == Way::Fail || !game || !game->stage ? 0 : game->stage->Info.Qualify;
            // The stage's own clock runs out: the game judges as it always does.
            if (game) game->TimeLimit = std::min(game->TimeLimit, 0.1f);
            step_ = "the stage's result";
            // Matters for the two ways that act on the result: Reward waits for the all-clear
            // window, VideoBonus for the clear window. "clear", "rank-up" and "all-clear" take the
            // same steps, and the game decides which window comes; the table only says which one
            // to wait for.
            const T result = e->way == Way::Reward || e->window == T::UIAllClear ? T::UIAllClear : T::UIClear;
            if (e->way == Way::Reward || e->way == Way::VideoBonus) {
                while (!Shown(result)) co_await engine::NextFrame();
                if (e->way == Way::Reward) {
                    game::UIAllClear* allClear = engine::FindFirst<game::UIAllClear>();
                    co_await Tap(allClear && allClear->buttonReward ? allClear->buttonReward->entity()
                                                                    : nullptr);
                } else {
                    co_await WaitSeconds(0.3f);
                    // The bonus window is shown directly over the results, so no video has to be
                    // played.
                    if (manager) manager->ShowWindow(T::UIRankUpReward, eUIWindowMsg::MSG_SYSTEM_REWARD_OK);
                }
            }
            break;
        }
        case Way::Caught:
        case Way::Message: {
            co_await StartStage();
            co_await WaitSeconds(0.5f);
            // "rank-down" and "game-over" both end here and differ only in the window awaited
            // below.
            if (game::PlayerFSM* player = ThePlayer()) player->Die();
            if (e->way == Way::Message) {
                step_ = "the game-over window";
                while (!Shown(T::UIGameOver)) co_await engine::NextFrame();
                game::UIGameOver* over = engine::FindFirst<game::UIGameOver>();
                // The button brings up the restart question, which is the window "message" waits
                // for.
                co_await Tap(over && over->buttonLobby ? over->buttonLobby->entity() : nullptr);
            }
            break;
        }
        // Handled before the switch; the case is here so that every way is listed.
        case Way::Title:
            break;
    }
    // This text ends up in Missing's message if the window never comes, as in "it stopped at
    // waiting for" and the window's name.
    step_ = "waiting for " + std::string(game::EnumName(*target_));
    // Twenty seconds of real time leave room for a result that takes a while to come up. Giving up
    // returns with reached_ still false.
    const double giveUp = engine::Time::realTimePrecise() + 20;
    while (!Shown(*target_) && engine::Time::realTimePrecise() < giveUp) co_await engine::NextFrame();
    if (!Shown(*target_)) co_return;
    // reached_ is set only after this wait, so Ready does not turn true while the window is still
    // moving in.
    co_await WaitSeconds(kSettleSeconds);
    reached_ = true;
    engine::Log::Info("show: {} is on the screen", name_);
}

}  // namespace app
