#pragma once
#include <functional>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/input/KeyCode.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class DeskFSM;
class EnemyFSM;
class NpcFSM;
class PlayerFSM;

// Plays one running stage the way a person would: the walking keys W/A/S/D and the HUD's attack button,
// nothing else. Two styles:
// - Careful gets up only when some coworker can be reached and stunned before the boss (walking the
//   aisles) gets within reach, takes the one that pays most for the time, and sits at the nearest free
//   chair away from the boss when he comes near or grows angry. When no one can be stunned in one go (the
//   deputies and chiefs of the late stages) he lands a blow or two on a coworker beside a free chair and
//   sits there before the boss is near, and comes back for more.
//   Seated beside a boss who has settled at his post, where no one is ever in reach, he stops waiting
//   and goes for the coworker with most time to spare.
// - Careless stands and strikes whoever is easiest to reach before the boss, without minding him.
//
// Rules worth knowing:
// - Everything is a routine of this component; each helper reports through its `ok` pointer, which must
//   outlive the routine (a local of the awaiting routine does).
// - The attack button is tapped on the screen unless `pressAttack` is set (tests that call the HUD
//   directly, or play by keys or pad, set it); a tap reaches the button two frames later, and the helpers
//   wait for it. `pressSit` and `walkKey` do the same for sitting down and walking.
// - Keys it holds are released when a helper ends and when the component goes away.
class StagePlayer : public engine::Component {
public:
    enum class Style { Careful, Careless };

    Style style = Style::Careful;
    std::function<void()> pressAttack;
    // Sitting down: the attack button's tap unless set (the keyboard and the pad sit with a key of their
    // own).
    std::function<void()> pressSit;
    // Holding and letting go of a walking key (W, A, S or D): injected as that key unless set, so a test
    // can walk with another device.
    std::function<void(engine::KeyCode key, bool down)> walkKey;

    // The strategy, until a result window shows.
    engine::Routine Play();

    // Walks toward the screen point (x, y): along y first (up and down the floor), then along x; steps
    // aside when an obstacle blocks him. Gives up once `abort` holds or the time is out.
    engine::Routine WalkTo(float x, float y, float tolerance, float maxSeconds, std::function<bool()> abort,
                           bool* ok);
    // Stands beside `npc` on the side `fromLeft` and strikes until he is stunned; ends in the frame the
    // stun is seen.
    engine::Routine StrikeUntilStunned(NpcFSM* npc, bool fromLeft, float maxSeconds,
                                       std::function<bool()> abort, bool* ok);
    // Walks to the desk's chair and sits down there.
    engine::Routine SitAt(DeskFSM* desk, float maxSeconds, std::function<bool()> abort, bool* ok);
    engine::Routine PressAttack();
    // Runs `inner`, then sets *done.
    engine::Routine Then(engine::Routine inner, bool* done);

    // Holds exactly this walking key (None: none).
    void HoldOnly(engine::KeyCode key);
    void ReleaseKeys();

    // Whether a result window (clear, all clear, game over) is shown.
    static bool StageEnded();
    // Where a character sits at `desk`, in world coordinates.
    static engine::Vec3 SeatOf(const DeskFSM* desk);

    void OnDeactivate() override;
    void OnDestroy() override;

private:
    void Walk(engine::KeyCode key, bool down);
    struct Plan {
        NpcFSM* npc = nullptr;
        bool fromLeft = true;
    };
    struct Instalment {
        Plan plan;
        DeskFSM* chair = nullptr;
        int blows = 0;
    };

    engine::Routine Act();
    engine::Routine SitNearby();
    engine::Routine Strike(Plan plan);
    engine::Routine StrikeInstalment(Instalment part);
    engine::Routine StepUntil(std::function<bool()> done, float maxSeconds);

    PlayerFSM* Player() const;
    engine::Vec3 Here() const;
    float BossSpeed() const;
    float BossRouteTo(const engine::Vec3& at) const;
    DeskFSM* NearestFreeDesk(float* walk) const;
    bool Angry() const;
    bool MayBeHitBack() const;
    bool Danger() const;
    Plan PlanFor(NpcFSM* n) const;
    Plan NearestTarget() const;
    Plan LeastRisky() const;
    bool BossSettled();
    Plan BestTarget(float margin = 0) const;
    Instalment BestInstalment(float margin = 0) const;
    void Survey();

    std::vector<engine::Ref<NpcFSM>> coworkers_;
    std::vector<engine::Ref<DeskFSM>> desks_;
    engine::Ref<EnemyFSM> boss_;
    // Player() and Angry() look up by name, again only once the scene has changed.
    mutable engine::Ref<PlayerFSM> player_;
    mutable uint64_t playerSeenAt_ = 0;
    mutable engine::Ref<engine::Entity> angryEffect_;
    mutable uint64_t angrySeenAt_ = 0;
    std::vector<engine::KeyCode> held_;
    float idleSince_ = -1;
    bool bold_ = false;
};

}  // namespace game
