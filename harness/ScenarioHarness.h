#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Vec3.h"
#include "engine/input/KeyCode.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/foundation/UiEnums.h"

namespace app {
class GameStart;
}  // namespace app

namespace engine {
class DeviceInput;
class FrameLoop;
class RenderBackend;
class Entity;
}  // namespace engine

namespace game {
class DeskFSM;
class EnemyFSM;
class GameManager;
class NpcFSM;
class PlayerFSM;
class StagePlayer;
class UserInfo;
class UIWindow;
}  // namespace game

namespace scenario {

// Boots the real game headless through the executable's own start-up steps (every engine and game
// component registered and the content checked, preferences in memory, the scene loader, the saved
// volumes), with the services, ads and analytics the game falls back on when none is installed, the null
// audio backend that records what played, a fixed random seed, 1/60 s frames unless the test asks for
// another frame rate), runs the title's start-up, then starts the scene "Game" for a profile the test
// describes. A test then plays: holds keys, presses the attack button, steps time, and reads what a player
// would see.
//
// One harness per test; it resets the world when it is made and when it goes.
class ScenarioHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit ScenarioHarness(uint64_t seed = 20240611, int framesPerSecond = 60);
    // The same game drawn by a real renderer (a GL window) instead of the null one.
    ScenarioHarness(uint64_t seed, std::unique_ptr<engine::RenderBackend> render, int framesPerSecond = 60);
    ~ScenarioHarness();
    ScenarioHarness(const ScenarioHarness&) = delete;
    ScenarioHarness& operator=(const ScenarioHarness&) = delete;

    // A profile that skips the intro and has taken today's attendance, so the game scene opens the lobby.
    // `edit` then changes what the test needs (StageID, CharID, Review, ...). Loads "Game" and runs its
    // first frame.
    void StartGame(const std::function<void(game::UserInfo&)>& edit = {});
    // Closes the lobby and runs the count-down window until the stage clock runs. False if it never did.
    bool StartCountDown(float maxSeconds = 10);

    // ---- time
    // The virtual clock's frame: 1 / framesPerSecond.
    float frame() const { return frame_; }
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until `done` holds (checked before every frame); false when `maxSeconds` ran out first.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);

    // ---- input
    void HoldKey(engine::KeyCode key);
    void ReleaseKey(engine::KeyCode key);
    void ReleaseAllKeys();
    // Clicks the HUD's attack button. It acts only while the player sits, stands or runs.
    void PressAttack();
    // Steps until the player stands or runs (a swing, a knock-back or a seat ends first); false if not.
    bool WaitUntilPlayerFree(float maxSeconds = 3);

    // ---- keys and the pad
    // How the play helpers (and Press) play from now on: taps on the screen, or the keyboard (W/A/S/D,
    // Space, E), or a gamepad's events (the stick, A, X) through the same translator the window uses.
    enum class Device { Touch, Keys, Pad };
    void PlayBy(Device device);
    // A key pressed and let go before the next frame, which sees it.
    void Tap(engine::KeyCode key);
    // The same for a pad button (an SDL game controller button number) and a stick or trigger lean.
    void TapPad(int sdlButton);
    void LeanPad(int sdlAxis, float value);
    // Moves the window focus with the arrows (or the d-pad) until `target` has it, each press toward it
    // as a player would see it; false if it never did in `maxPresses`.
    bool FocusOn(engine::Entity* target, int maxPresses = 20);
    // The object at a path from the scene roots, as Label takes it; null when none.
    engine::Entity* Find(std::string_view path) const;
    // Plays the running stage with the game's careful strategy until a result window shows; false if
    // none did in `maxSeconds`.
    bool PlayStage(float maxSeconds = 200);

    // ---- play helpers on the real content
    // Walks with W/A/S/D toward the screen point (x, y): first along y (which moves up and down the
    // floor), then along x. False when it did not get within `tolerance` in `maxSeconds`.
    bool WalkTo(float x, float y, float tolerance = 0.08f, float maxSeconds = 15);
    // The same, giving up (false, keys released) in the first frame `abort` holds.
    bool WalkTo(float x, float y, float tolerance, float maxSeconds, const std::function<bool()>& abort);
    // Stands beside `npc` on the side of `fromLeft` and strikes him until he is stunned, walking back into
    // place after a knock-back. Returns in the frame the stun is seen, while the last swing still plays.
    // False when he was not stunned within `maxSeconds`.
    bool StrikeUntilStunned(game::NpcFSM* npc, bool fromLeft = true, float maxSeconds = 20);
    // The same, giving up (false) between blows and on the way once `abort` holds.
    bool StrikeUntilStunned(game::NpcFSM* npc, bool fromLeft, float maxSeconds,
                            const std::function<bool()>& abort);
    // Walks to the chair of `desk` and presses attack there; true once the player sits at it. Gives up
    // like WalkTo when `abort` holds.
    bool SitAt(game::DeskFSM* desk, float maxSeconds = 10, const std::function<bool()>& abort = {});

    // ---- what the game shows
    game::GameManager* Manager() const;
    game::PlayerFSM* Player() const;
    // The boss on "Enemy"; null on a stage without him.
    game::EnemyFSM* Boss() const;
    // World distance between player and boss (the tilted floor counts in y and z); infinite without one.
    float BossDistance() const;
    // Every desk of the stage, in the order they were placed.
    std::vector<game::DeskFSM*> Desks() const;
    // Where a character sits at `desk`, in world coordinates.
    static engine::Vec3 SeatOf(const game::DeskFSM* desk);
    // The player's head node inside his character model (his own transform when the model lacks it).
    engine::Vec3 PlayerHead() const;
    // Thrown projectiles now in the scene.
    std::vector<engine::Entity*> Projectiles() const;
    // The coworkers of the stage, in the order of their desk points.
    std::vector<game::NpcFSM*> Coworkers() const;
    // The coworker seated in the front row of the shipped office at desk column `deskX` (seats sit 0.8
    // right of the desk pivots), or null.
    game::NpcFSM* FrontRowCoworker(float deskX) const;
    // Whether the window of this type exists and is shown; never creates it.
    bool IsShown(game::eUIWindowType type) const;
    game::UIWindow* Window(game::eUIWindowType type) const;
    // The text of the label at an object path from the scene roots ("ScreenRoot/Camera/UITopBar/..."), or
    // the label on the first active object of that name; "" when there is none.
    std::string Label(std::string_view path) const;
    game::UserInfo& Profile() const;
    // Starts of a sound or music clip so far.
    int SoundCount(std::string_view clip) const;
    // Lines logged at warning level or above since the harness was made.
    std::vector<std::string> Problems() const;
    engine::LogCapture& log() { return *log_; }
    // The frame loop, for render tests that draw a frame without advancing time.
    engine::FrameLoop& loop() { return *loop_; }

private:
    // The game's stage player that the play helpers run on.
    game::StagePlayer* Walker();
    bool RunToEnd(engine::Routine routine);

    engine::Ref<game::StagePlayer> walker_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<app::GameStart> start_;
    engine::FrameLoop* loop_ = nullptr;
    std::vector<engine::KeyCode> held_;
    float frame_ = kFrame;
    Device device_ = Device::Touch;
    std::unique_ptr<engine::DeviceInput> pad_;
};

}  // namespace scenario
