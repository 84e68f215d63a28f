#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/data/StageData.h"
#include "game/foundation/StageEnums.h"
#include "game/stage/EquipSkill.h"
#include "game/stage/Projectile.h"

namespace engine {
class PathFollower;
class CapsuleCollider;
class Collider;
class Entity;
class Transform;
}  // namespace engine

namespace game {

class EnemyAni;
class PlayerFSM;

// The boss on the object "Enemy" (tagged "ENEMY"), with EnemyAni, an engine::PathFollower, a capsule collider
// and a Projectile beside it. While the player sits he wakes the stunned coworkers one by one and then
// walks back to "StartPoint"; as soon as the player stands he chases him. Near the player he may pause
// (3 < d <= 6, "Wait") or tire (d <= 3, "Tired"): one roll per coolTime seconds spent in a zone without a
// break. Ten seconds into a chase he throws; from the third throw of one chase on he is 1.2 times faster
// each time. Sitting down (OnSmile) calms him completely.
//
// Rules worth knowing before touching it:
// - He moves only on frames on which TraceTarget calls the agent's movement step; the agent's canMove
//   is the may-move flag shared with the clip companion, which sets it again when a one-shot clip ends.
// - ChangeState ignores a request for the current state, so a clip is never restarted by it.
// - Nothing happens while the stage clock is stopped, except that a run-out clock sends him to Idle.
// - angryRoutine names the running anger routine; it is empty whenever none runs.
class EnemyFSM : public engine::Component {
public:
    using State = EnemyState;

    static constexpr engine::Vec3 StartPosition{14.7f, 9.25f, -1.45f};
    static constexpr float StartYaw = 180.0f;
    static constexpr float ChaseRadius = 0.5f;
    static constexpr float WakeRadius = 1.0f;    // a lying coworker is reached from a little farther
    static constexpr float AngryWarning = 3.0f;  // the anger effect shows this long before the throw
    static constexpr float AngrySpeedUp = 1.2f;
    static constexpr float MonillnessDelay = 0.33f;
    static constexpr std::string_view AngryEffectName = "EnemyAngry";
    static constexpr std::string_view MonillnessEffectName = "MonillnessEnemy";
    // The head node of the boss model, where the illness effect sits.
    static constexpr std::string_view HeadNode = Projectile::HeadNode;

    State state = State::Idle;
    engine::Ref<EnemyAni> enemyAni;
    engine::Ref<engine::PathFollower> aiPath;
    engine::Ref<PlayerFSM> player;
    float coolTime = 3;
    float chkTiredTime = 0;
    float chkTiredDistance = 3;
    int32_t chkEnemyTiredPercent = 10;
    float chkWaitTime = 0;
    float chkWaitDistance = 6;
    int32_t chkEnemyWaitPercent = 10;
    float angryTime = 10;
    bool isAngry = false;
    int32_t angryCnt = 0;
    engine::RoutineHandle angryRoutine;
    float enemySpeed = 0;
    engine::Ref<engine::Transform> playerTr;
    engine::Ref<engine::Transform> startTr;
    engine::Ref<Projectile> projectile;
    float projectileSpeed = 0;
    // How often a chase began and how often the anger before a throw showed, for the HUD's warnings.
    int32_t chaseCount = 0;
    int32_t rageCount = 0;

    // Percentages, speeds and the agent's speed from the stage record.
    void Init(const StageData& stageData);
    // Back at the start point facing yaw 180, calm and Idle.
    void Replay();
    // Calm down: no anger, no throw under way, zone timers cleared, base speed.
    void OnSmile();

    void UpdateState();
    void ChangeState(State newState, std::string_view aniName);
    void IdleState();
    void RunState();
    void TiredState();
    void WaitState();
    // Heads for `target` this frame; a target tagged "Player" starts the anger routine if none runs.
    void TraceTarget(engine::Transform* target);
    // Reached the stunned coworker he was heading for.
    void NPCWakeUp(engine::Collider* other);

    // Step-wise routines.
    engine::Routine OnAngry(engine::Ref<engine::Transform> target, engine::Ref<engine::Transform> start,
                            float waitTime);
    engine::Routine OnMonillness(EquipSkill skill);

    void Start() override;
    void Update() override;
    void OnOverlapBegin(engine::Collider* other) override;
    void OnOverlapStay(engine::Collider* other) override;

private:
    // Looks the companions up again when missing: contacts and calls may come before the first frame.
    void LookUp();
    bool IsPlayerSeated() const;
    void SetMayMove(bool on);
    void SetRadius(float radius);
    bool AngerRuns() const;
    // Ends a running anger routine and removes its effect; false when none ran.
    bool CancelAnger();
    void FaceStart();
    // At the start point's volume: home for good unless a coworker still lies stunned.
    void ArriveHome();

    engine::Ref<engine::CapsuleCollider> capsule_;
    engine::Ref<engine::Entity> angryEffect_;
};

}  // namespace game
