#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/stage/Stage.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

class PlayerFSM;
class UITopBar;

// The stage controller of the game scene. On creation it picks the stage (the profile's, or the event
// stage once when the profile owner's EventType is Revenge) and has it built; on the first frame it opens
// the HUD and the first window (intro, attendance or lobby); every frame it runs the stage clock, and when
// the time has run out it judges the stage and opens the result window.
//
// The clock: while IsTimer is set, TimeLimit counts down by the scaled frame time. When the displayed
// second (whole seconds, modulo 60) changes, that frame tells the HUD and the clock stands still for
// SecondPause: one frame at the 60 Hz the game was tuned at, not one frame of whatever rate the machine
// draws at, which would make a stage last 96 s on a slow machine and 90.6 s on a fast one. The first
// frame with TimeLimit below 0 while the clock runs calls TimeOver once.
//
// Played time: the profile's TotalPlayTime grows by the scaled frame time in every frame the clock runs,
// so pausing, an ad (both set the time scale to 0), the count-down, the lobby and the result windows do
// not count. It reaches the stored profile with the next save.
class GameManager : public engine::Component {
public:
    // The controller of the loaded scene; one named "GameManager" is created (and kept across scene loads)
    // when the scene has none.
    static GameManager* INSTANCE();
    // The controller of the loaded scene if there is one; never creates one (the title scene has none).
    static GameManager* Existing();
    // Loads the game scene anew: every stage starts from a fresh build.
    static void LoadScene();

    std::unique_ptr<Stage> stage;
    engine::Ref<PlayerFSM> player;
    // Desks left free by someone (not those that never had an occupant): where a waking coworker may go.
    std::vector<engine::Ref<engine::Transform>> emptySlotList;
    // Coworkers knocked out and not yet seated again; the boss walks to them.
    std::vector<engine::Ref<engine::Entity>> stunNpcList;
    // Remaining stage time; it equals the record's TimeLimit until play starts.
    float TimeLimit = 0;
    bool IsTimer = false;
    // Set once the stage has been judged: its clock never runs again, whatever window asks for it.
    bool IsJudged = false;
    int32_t chkChangeTime = -1;
    static constexpr float SecondPause = 1.0f / 60;
    static constexpr float kTickSeconds = 10;  // the clock ticks aloud as it shows 10 down to 1
    bool IsEventStage = false;
    // The profile's stage has no record: nothing was built, and the stage never counts as played.
    bool IsStageMissing = false;
    engine::Ref<UITopBar> uiTopBar;

    // Judges the stage: clear (salary >= Qualify), fail, or all-clear after the last stage.
    void TimeOver();
    // The error notice of a missing stage record, over the lobby.
    void ShowStageMissing();

    // Today at 00:00 local time, in ticks (100 ns) since 1 January of year 1: the unit of AttendanceDate.
    static int64_t TodayTicks();

    void OnCreate() override;
    void Start() override;
    void Update() override;

    // Tests: forget the stored controller without destroying it.
    static void ForgetInstanceForTesting() {
        instance.Reset();
        missedAt = 0;
    }

private:
    void CountPlayTime();

    float pauseLeft_ = 0;
    static inline engine::Ref<GameManager> instance;
    static inline uint64_t missedAt = 0;  // the scene version when Existing last found none
    // The played time summed in double: a float sum of 1/60 s steps stops growing after about 78 hours.
    double playTime_ = -1;
};

}  // namespace game
