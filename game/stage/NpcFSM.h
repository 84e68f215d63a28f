#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/StageEnums.h"
#include "game/stage/DeskFSM.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class NpcAni;
class PlayerFSM;

// A coworker, a child of the desk he sits at. Strikes move his signed balance `hp` by the side the player
// stands on (player's x above his: down; otherwise up), so only blows from one side add up; at
// |hp| >= stunHP he is stunned: he pays his salary once, frees his desk and lies for stunTime seconds
// (or until the boss calls WakeUp), then sits at his own desk if it is free, else at the nearest desk of
// GameManager::emptySlotList. A struck coworker in Damage may hit back while the player is within 1.8.
//
// The counter checks in Damage run at the fixed physics steps, not once a frame: counted in frames their
// 0.51 s would round up to a whole frame, so a slow machine would be hit back less often.
//
// Lists kept in step with the state: GameManager::stunNpcList holds him from the stun until he sits again;
// a desk he leaves stunned joins emptySlotList and leaves it when someone sits there.
class NpcFSM : public engine::Component {
public:
    using State = NpcState;

    State state = State::Sitdown;
    engine::Ref<NpcAni> npcAni;
    engine::Ref<engine::Transform> tr;
    engine::Ref<PlayerFSM> player;
    engine::Ref<DeskFSM> desk;
    engine::Vec3 npcPosition = DeskFSM::SeatPosition;
    engine::RoutineHandle damageRoutine;
    engine::RoutineHandle stunRoutine;
    bool isTrigger = false;  // a strike was counted less than 0.61 s ago
    int32_t stunHP = 3;
    int64_t salary = 50000;
    int32_t hp = 0;
    int32_t counterPercent = 9;
    float counterTime = 5;
    float chkCounterTime = 0;
    float stunTime = 10;
    int32_t isCritical = 1;  // 2 while a critical strike is being handled

    // Grade (stun threshold, at least 1) and salary from the stage builder; the counter chance is 3 x grade.
    void Init(int32_t stunHP, int64_t salary);
    // One step of the damage state; run at every fixed step.
    void UpdateState();
    // Always passes the clip on, even for the current state.
    void ChangeState(State state, std::string_view aniName);
    void OnDamage(engine::Collider* other);
    // Returns 2 (and shows the critical effect) for a critical strike, else 1.
    int32_t IsCritical(int32_t criticalPercent);
    void AttackPlayer();
    // The boss reached this stunned coworker: he gets up at once. Nothing unless he is down or waking.
    void WakeUp();
    // End of the "Wake" or "Awake" clip; nothing unless he is still getting up.
    void OnWake();
    void Sitdown();
    void SearchEmptySlot();
    engine::Routine WaitForStateTime(float waitTime, State state);
    engine::Routine WaitForTriggerStay(float playTime);

    void Start() override;
    void FixedStep() override;
    void OnOverlapBegin(engine::Collider* other) override;
    void OnOverlapStay(engine::Collider* other) override;

private:
    void DamageState();
};

}  // namespace game
