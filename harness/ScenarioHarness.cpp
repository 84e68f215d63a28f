/*
 * Drives the real game from a test, one fixed-length frame at a time, without the player's files
 * or a sound device. The constructor resets the shared engine state and runs the title scene;
 * StartGame then loads the game scene and StartCountDown gets the clock running. Nothing moves
 * between calls: game time passes only inside Step, on which the waiting and walking helpers are
 * built. Input goes in as injected keys, pad events or UI clicks, while walking, striking and
 * sitting are routines run on a StagePlayer. The query methods at the end read the live scene, so
 * their pointers should be fetched again after a scene load.
 */
#include "harness/ScenarioHarness.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/GameStart.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/resources/Assets.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/Widget.h"
#include "game/autoplay/StagePlayer.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Projectile.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"

namespace scenario {

using engine::KeyCode;

ScenarioHarness::ScenarioHarness(uint64_t seed, int framesPerSecond)
    : ScenarioHarness(seed, nullptr, framesPerSecond) {}

// The frame length is fixed here, so 50 frames per second makes each Step advance 0.02 s; the rate
// must be above 0. The world, asset roots and cache are reset first because they are shared by the
// whole process and may hold what an earlier scenario left.
ScenarioHarness::ScenarioHarness(uint64_t seed, std::unique_ptr<engine::RenderBackend> render,
                                 int framesPerSecond)
    : frame_(1.0f / static_cast<float>(framesPerSecond)) {
    engine::FrameLoop::ResetWorld();
    engine::Assets::ResetRoots();
    engine::Assets::ClearCache();
    log_ = std::make_unique<engine::LogCapture>();
    // The executable's own start-up steps, less those that reach the player's files, the sound device
    // and the services (a test installs the services it needs).
    start_ = std::make_unique<app::GameStart>();
    // A content problem is logged and construction goes on. The log capture already exists by now,
    // so the text can turn up in Problems().
    if (std::optional<std::string> problem = app::GameStart::CheckContent())
        engine::Log::Error("scenario: {}", *problem);
    start_->UsePreferences(std::make_unique<engine::MemoryPrefsStore>());
    // Seeded before the loop starts, so that random draws made in the title scene's first frames
    // follow the seed too.
    engine::Random::InitState(seed);
    // The shorter constructor passes null, which ends up here as a backend that draws nothing.
    if (!render) render = std::make_unique<engine::NullRenderBackend>();
    // The title scene brings the persistent services and the profile up, as at every start.
    loop_ = &start_->StartLoop(std::move(render));
    Step(2);
}

ScenarioHarness::~ScenarioHarness() {
    // Keys go up while the game still exists. Injected input is engine-wide, so a key left down
    // could reach the next scenario.
    ReleaseAllKeys();
    start_.reset();
    engine::FrameLoop::ResetWorld();
    engine::Assets::ClearCache();
}

// Loads the game scene with a profile marked as past its intro and attended today. The edit runs
// after these defaults, so a test can override them, and before the load, so the scene starts with
// the edited values.
void ScenarioHarness::StartGame(const std::function<void(game::UserInfo&)>& edit) {
    game::UserInfo& info = Profile();
    info.IsIntro = true;
    info.AttendanceDate = game::GameManager::TodayTicks();
    if (edit) edit(info);
    engine::SceneManager::LoadScene(std::string(game::SceneNames::Game));
    Step(2);
}

// Closes the lobby first because it counts as a menu, and UIWindowManager holds the time scale at
// 0 while a menu is up. Returns true once the stage clock runs, false when there is no window
// manager or the time is used up.
bool ScenarioHarness::StartCountDown(float maxSeconds) {
    auto* manager = game::UIWindowManager::Get();
    if (!manager) return false;
    manager->CloseWindow(game::eUIWindowType::UILobby);
    manager->ShowWindow(game::eUIWindowType::UICount);
    return StepUntil([this] { return Manager() && Manager()->IsTimer; }, maxSeconds);
}

// ---- time

void ScenarioHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) loop_->Frame(frame_);
}

void ScenarioHarness::StepSeconds(float seconds) {
    // Rounds to the nearest whole frame: at 50 frames per second 0.5 s is 25 frames, while 0.005 s
    // is a quarter of a frame and runs none.
    Step(static_cast<int>(std::lround(seconds / frame_)));
}

// The condition is tested before each frame and once more after the last, so a condition already
// true costs no frame, and a limit of 0 still tests it once.
bool ScenarioHarness::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(std::lround(maxSeconds / frame_));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

// ---- input

void ScenarioHarness::HoldKey(KeyCode key) {
    // held_ keeps each key once, so holding a key twice sends a single key down and one release is
    // enough.
    if (std::find(held_.begin(), held_.end(), key) != held_.end()) return;
    engine::Input::InjectKeyDown(key);
    held_.push_back(key);
}

void ScenarioHarness::ReleaseKey(KeyCode key) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (it == held_.end()) return;
    engine::Input::InjectKeyUp(key);
    held_.erase(it);
}

void ScenarioHarness::ReleaseAllKeys() {
    // Injects the releases directly: ReleaseKey erases from held_, which would break this loop
    // over it.
    for (KeyCode key : held_) engine::Input::InjectKeyUp(key);
    held_.clear();
}

void ScenarioHarness::PressAttack() {
    // The HUD's real button, through the UI kit's click delivery.
    engine::UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Attack");
}

bool ScenarioHarness::WaitUntilPlayerFree(float maxSeconds) {
    return StepUntil(
        [this] {
            // Looked up anew at each test, so a player that is not there yet, or was replaced by a
            // scene load, just counts as not free.
            game::PlayerFSM* p = Player();
            return p && (p->state == game::PlayerFSM::State::Idle || p->state == game::PlayerFSM::State::Run);
        },
        maxSeconds);
}

// ---- keys and the pad

void ScenarioHarness::PlayBy(Device device) {
    device_ = device;
    if (!pad_) pad_ = std::make_unique<engine::DeviceInput>();
    game::StagePlayer* walker = Walker();
    // Handlers from an earlier device are cleared before the new ones are set; otherwise going
    // from pad to keys would leave the stick handler in place. A device that is neither Keys nor
    // Pad keeps the HUD button for attacking.
    walker->walkKey = {};
    walker->pressSit = {};
    walker->pressAttack = [this] { PressAttack(); };
    if (device == Device::Keys) {
        walker->pressAttack = [this] { Tap(KeyCode::Space); };
        walker->pressSit = [this] { Tap(KeyCode::E); };
    } else if (device == Device::Pad) {
        walker->pressAttack = [this] { TapPad(SDL_CONTROLLER_BUTTON_A); };
        walker->pressSit = [this] { TapPad(SDL_CONTROLLER_BUTTON_X); };
        // The left stick, pushed all the way.
        walker->walkKey = [this](KeyCode key, bool down) {
            // W and S map to the stick's vertical axis, A and D to the horizontal one: W down
            // gives -1 on Y, D down gives +1 on X. Letting a key go centres its whole axis, even
            // if the opposite key is still down.
            const bool vertical = key == KeyCode::W || key == KeyCode::S;
            const float sign =
                key == KeyCode::W || key == KeyCode::A ? -1.0f : 1.0f;  // the pad's y grows down
            LeanPad(vertical ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX, down ? sign : 0.0f);
        };
    }
}

void ScenarioHarness::Tap(KeyCode key) {
    // Down and up are both sent without a frame in between, so the caller has to step before the
    // game can act on the tap. held_ is not involved.
    engine::Input::InjectKeyDown(key);
    engine::Input::InjectKeyUp(key);
}

void ScenarioHarness::TapPad(int sdlButton) {
    if (!pad_) pad_ = std::make_unique<engine::DeviceInput>();
    pad_->PadButton(sdlButton, true);
    pad_->PadButton(sdlButton, false);
}

void ScenarioHarness::LeanPad(int sdlAxis, float value) {
    if (!pad_) pad_ = std::make_unique<engine::DeviceInput>();
    pad_->PadAxis(sdlAxis, value);
}

engine::Entity* ScenarioHarness::Find(std::string_view path) const {
    return engine::UITestDriver::Find(path);
}

bool ScenarioHarness::FocusOn(engine::Entity* target, int maxPresses) {
    if (!target) return false;
    // A missing entity, or one without a widget, counts as a default point, so a direction can
    // still be chosen when nothing has the focus.
    auto centre = [](engine::Entity* e) {
        auto* w = e ? e->GetComponent<engine::Widget>() : nullptr;
        return w ? w->uiRect().center() : engine::Vec2{};
    };
    for (int i = 0; i <= maxPresses; ++i) {
        // The frame comes first so that the press from the previous round has moved the focus
        // before it is checked.
        Step();
        engine::Entity* now = engine::KeyFocus::focused();
        if (now == target && engine::KeyFocus::shown()) return true;
        // Steers along the longer axis. With the target at (300, 100) and the focus at (100, 150),
        // d is (200, -50), so right is pressed; equal distances go up or down.
        const engine::Vec2 d = centre(target) - centre(now);
        const bool across = std::abs(d.x) > std::abs(d.y);
        if (device_ == Device::Pad) {
            TapPad(across ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                          : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        } else {
            Tap(across ? (d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                       : (d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow));
        }
    }
    return false;
}

bool ScenarioHarness::PlayStage(float maxSeconds) {
    game::StagePlayer* walker = Walker();
    walker->StartRoutine(walker->Play());
    // Waits for the stage to end, not for the routine, and returns false if the time runs out
    // first.
    return StepUntil([] { return game::StagePlayer::StageEnded(); }, maxSeconds);
}

// ---- play helpers

namespace {

// Lets go of the walking keys a test holds through HoldKey, so they do not mix with the walker's
// own steering. Keys that are not held are skipped by ReleaseKey.
void ReleaseWalkingKeys(ScenarioHarness& h) {
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) h.ReleaseKey(k);
}

}  // namespace

// The walking and striking are the game's own (StagePlayer, which the autoplay uses); here they run to
// their end with the HUD's attack handler called at once.
game::StagePlayer* ScenarioHarness::Walker() {
    // Made on first use and kept across scene loads, so handlers set by PlayBy before StartGame
    // stay in force after it.
    if (!walker_) {
        engine::Entity* go = engine::Entity::Create("ScenarioWalker");
        engine::SceneManager::KeepAcrossScenes(go);
        auto* walker = go->AddComponent<game::StagePlayer>();
        walker->pressAttack = [this] { PressAttack(); };
        walker_ = walker;
    }
    return walker_.Get();
}

bool ScenarioHarness::RunToEnd(engine::Routine routine) {
    game::StagePlayer* walker = Walker();
    // The routine gets the address of this local, so the function must not return before it is
    // set. There is no time limit here: the routine must end by itself, which is why callers pass
    // maxSeconds into it. The result is always true; success is read from the caller's own flag.
    bool done = false;
    walker->StartRoutine(walker->Then(std::move(routine), &done));
    while (!done) Step();
    return true;
}

bool ScenarioHarness::WalkTo(float x, float y, float tolerance, float maxSeconds) {
    return WalkTo(x, y, tolerance, maxSeconds, {});
}

bool ScenarioHarness::WalkTo(float x, float y, float tolerance, float maxSeconds,
                             const std::function<bool()>& abort) {
    ReleaseWalkingKeys(*this);
    // Stays false unless the routine reports success through the pointer. RunToEnd returns only
    // after the routine has finished, so the local outlives its use.
    bool ok = false;
    game::StagePlayer* walker = Walker();
    RunToEnd(walker->WalkTo(x, y, tolerance, maxSeconds, abort, &ok));
    return ok;
}

bool ScenarioHarness::StrikeUntilStunned(game::NpcFSM* npc, bool fromLeft, float maxSeconds) {
    return StrikeUntilStunned(npc, fromLeft, maxSeconds, {});
}

bool ScenarioHarness::StrikeUntilStunned(game::NpcFSM* npc, bool fromLeft, float maxSeconds,
                                         const std::function<bool()>& abort) {
    ReleaseWalkingKeys(*this);
    bool ok = false;
    game::StagePlayer* walker = Walker();
    RunToEnd(walker->StrikeUntilStunned(npc, fromLeft, maxSeconds, abort, &ok));
    return ok;
}

// Works like WalkTo: the time limit and the abort test go to the routine, and the flag it fills is
// the answer.
bool ScenarioHarness::SitAt(game::DeskFSM* desk, float maxSeconds, const std::function<bool()>& abort) {
    ReleaseWalkingKeys(*this);
    bool ok = false;
    game::StagePlayer* walker = Walker();
    RunToEnd(walker->SitAt(desk, maxSeconds, abort, &ok));
    return ok;
}

// ---- what the game shows

game::GameManager* ScenarioHarness::Manager() const {
    // Components already marked destroyed can still be listed, so they are passed over; during a
    // scene change the result may be null.
    for (engine::Component* c : engine::SceneManager::AllComponents())
        if (auto* m = dynamic_cast<game::GameManager*>(c); m && !m->destroyed()) return m;
    return nullptr;
}

game::PlayerFSM* ScenarioHarness::Player() const {
    engine::Entity* go = engine::Entity::Find(game::ObjectNames::Player);
    return go ? go->GetComponent<game::PlayerFSM>() : nullptr;
}

game::EnemyFSM* ScenarioHarness::Boss() const {
    engine::Entity* go = engine::Entity::Find(game::ObjectNames::Enemy);
    return go ? go->GetComponent<game::EnemyFSM>() : nullptr;
}

float ScenarioHarness::BossDistance() const {
    game::EnemyFSM* boss = Boss();
    game::PlayerFSM* player = Player();
    // Infinity when either is missing, so a test for the boss being near reads false instead of
    // taking an absent boss for one at distance 0.
    if (!boss || !player) return std::numeric_limits<float>::infinity();
    return engine::Vec3::Distance(boss->transform()->position(), player->transform()->position());
}

std::vector<game::DeskFSM*> ScenarioHarness::Desks() const {
    std::vector<game::DeskFSM*> out;
    for (engine::Component* c : engine::SceneManager::AllComponents())
        if (auto* d = dynamic_cast<game::DeskFSM*>(c); d && !d->destroyed()) out.push_back(d);
    return out;
}

engine::Vec3 ScenarioHarness::SeatOf(const game::DeskFSM* desk) {
    return game::StagePlayer::SeatOf(desk);
}

engine::Vec3 ScenarioHarness::PlayerHead() const {
    game::PlayerFSM* player = Player();
    if (!player) return {};
    engine::Transform* head = player->transform()->Find(game::Projectile::PlayerHeadNode);
    // Falls back to the player's own position when the head node is not found.
    return (head ? head : player->transform())->position();
}

std::vector<engine::Entity*> ScenarioHarness::Projectiles() const {
    return engine::Entity::FindAllTagged(game::Tags::Projectile);
}

std::vector<game::NpcFSM*> ScenarioHarness::Coworkers() const {
    std::vector<game::NpcFSM*> out;
    for (engine::Component* c : engine::SceneManager::AllComponents())
        if (auto* n = dynamic_cast<game::NpcFSM*>(c); n && !n->destroyed()) out.push_back(n);
    return out;
}

game::NpcFSM* ScenarioHarness::FrontRowCoworker(float deskX) const {
    for (game::NpcFSM* n : Coworkers()) {
        const engine::Vec3 p = n->transform()->position();
        // The place is expected 0.8 to the right of the desk at height 3.685, each within 0.3. For
        // a desk at x 2, a coworker matches with x between 2.5 and 3.1 and y between 3.385 and
        // 3.985.
        if (std::fabs(p.x - (deskX + 0.8f)) < 0.3f && std::fabs(p.y - 3.685f) < 0.3f) return n;
    }
    return nullptr;
}

game::UIWindow* ScenarioHarness::Window(game::eUIWindowType type) const {
    auto* manager = game::UIWindowManager::Get();
    if (!manager) return nullptr;
    // Reads the registry directly because the manager's FindWindow would create a missing window,
    // and a query must not change the scene. A window nobody has asked for yet gives null.
    for (const game::UIWindowData& data : manager->DataList)
        if (data.WindowType == type && data.Instance) return data.Instance->GetComponent<game::UIWindow>();
    return nullptr;
}

bool ScenarioHarness::IsShown(game::eUIWindowType type) const {
    game::UIWindow* window = Window(type);
    return window && window->IsShow();
}

std::string ScenarioHarness::Label(std::string_view path) const {
    return engine::UITestDriver::LabelText(path);
}

game::UserInfo& ScenarioHarness::Profile() const {
    // This is the live profile, not a copy, so edits take effect at once. It needs the User that
    // the title scene brings up in the constructor.
    return game::User::INSTANCE()->Info;
}

int ScenarioHarness::SoundCount(std::string_view clip) const {
    engine::NullAudioBackend* audio = engine::Audio::nullBackend();
    // Also 0 when the null audio backend is not in use, so a zero alone does not prove that the
    // clip was not played.
    return audio ? audio->Count(clip) : 0;
}

std::vector<std::string> ScenarioHarness::Problems() const {
    std::vector<std::string> out;
    // Covers everything captured since the constructor, start-up included, from warnings upwards.
    for (const auto& line : log_->lines())
        if (line.level >= engine::LogLevel::Warning) out.push_back(line.text);
    return out;
}

}  // namespace scenario
