/*
 * Drives the boss from two inputs: the per-frame Update, which runs the state handlers while
 * GameManager's clock runs, and overlap contacts, which can interrupt a state. The handlers choose
 * a target and hand it to TraceTarget, which starts the anger routine for the player, steps the
 * path agent and asks for Run. ChangeState passes each real change to EnemyAni, whose clip waits
 * later set canMove and may send him back to Run. OnAngry runs beside the states until it throws
 * or CancelAnger stops it.
 */
#include "game/stage/EnemyFSM.h"

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/Names.h"
#include "game/profile/UserAccess.h"
#include "game/stage/EnemyAni.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Projectile.h"
#include "game/stage/SkillMonillness.h"

namespace game {

DESKRAID_COMPONENT(EnemyFSM, engine::Component, DESKRAID_FIELD(coolTime), DESKRAID_FIELD(chkTiredDistance),
                   DESKRAID_FIELD(chkEnemyTiredPercent), DESKRAID_FIELD(chkWaitDistance),
                   DESKRAID_FIELD(chkEnemyWaitPercent), DESKRAID_FIELD(angryTime))

namespace {

bool ClockRuns() {
    GameManager* gm = GameManager::INSTANCE();
    return gm && gm->IsTimer;
}

void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

// A copy of a template under `parent`, keeping the template's local placement.
engine::Entity* PlaceUnder(std::string_view path, engine::Transform* parent, std::string_view name) {
    const engine::Prefab* prefab = engine::Assets::Load(path);
    if (!prefab) return nullptr;  // the loader has named the missing template
    engine::Entity* copy = engine::Spawn(*prefab, parent);
    copy->name = std::string(name);
    return copy;
}

}  // namespace

void EnemyFSM::LookUp() {
    if (!enemyAni) enemyAni = GetComponent<EnemyAni>();
    if (!aiPath) aiPath = GetComponent<engine::PathFollower>();
    if (!projectile) projectile = GetComponent<Projectile>();
    if (!capsule_) capsule_ = GetComponent<engine::CapsuleCollider>();
    // playerTr is filled together with player, so both are skipped once a PlayerFSM is found;
    // until then each call searches by name again.
    if (!player)
        if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player)) {
            player = go->GetComponent<PlayerFSM>();
            playerTr = go->transform();
        }
    if (!startTr)
        if (engine::Entity* go = engine::Entity::Find(ObjectNames::StartPoint)) startTr = go->transform();
}

void EnemyFSM::Start() {
    LookUp();
    ChangeState(State::Idle, EnemyAni::IDLE);
    if (const StageData* record = STAGEDATA::GetData(USER::INFO().StageID))
        Init(*record);
    else
        engine::Log::Error("{}: no stage record {} for the boss; he keeps his defaults", name(),
                           USER::INFO().StageID);
}

void EnemyFSM::Init(const StageData& stageData) {
    chkEnemyWaitPercent = stageData.EnemyWaitPercent;
    chkEnemyTiredPercent = stageData.EnemyTiredPercent;
    // Kept apart from the agent's maxSpeed, which OnAngry multiplies, so that OnSmile can restore
    // the stage's base speed.
    enemySpeed = stageData.EnemySpeed;
    LookUp();
    if (aiPath) aiPath->maxSpeed = stageData.EnemySpeed;
    projectileSpeed = stageData.ProjectileSpeed;
}

void EnemyFSM::Replay() {
    LookUp();
    // Through the agent, so the next step plans from here instead of following the old path.
    if (aiPath)
        aiPath->Teleport(StartPosition);
    else
        transform()->SetPosition(StartPosition);
    FaceStart();
    OnSmile();
    ChangeState(State::Idle, EnemyAni::IDLE);
}

void EnemyFSM::OnSmile() {
    chkWaitTime = 0;
    chkTiredTime = 0;
    isAngry = false;
    angryCnt = 0;
    LookUp();
    if (aiPath) aiPath->maxSpeed = enemySpeed;
    CancelAnger();
}

bool EnemyFSM::AngerRuns() const {
    return angryRoutine && engine::Scheduler::IsRunning(angryRoutine);
}

// Stopping the routine skips the cleanup at its end, so the effect is destroyed here. The anger
// count, isAngry and a raised speed are left as they are; OnSmile resets those itself.
bool EnemyFSM::CancelAnger() {
    if (!AngerRuns()) {
        angryRoutine = {};
        return false;
    }
    if (angryEffect_) engine::Destroy(angryEffect_.Get());
    angryEffect_.Reset();
    StopRoutine(angryRoutine);
    angryRoutine = {};
    return true;
}

void EnemyFSM::FaceStart() {
    transform()->SetRotation(engine::Quat::Yaw(StartYaw));
}

// With the clock stopped but time left, he keeps his state and takes no step. Once TimeLimit
// reaches 0, Idle is requested on every frame, and ChangeState drops the repeats.
void EnemyFSM::Update() {
    GameManager* gm = GameManager::INSTANCE();
    if (!gm) return;
    if (gm->IsTimer)
        UpdateState();
    else if (gm->TimeLimit <= 0)
        ChangeState(State::Idle, EnemyAni::IDLE);
}

void EnemyFSM::UpdateState() {
    switch (state) {
        case State::Idle:
            IdleState();
            break;
        case State::Run:
            RunState();
            break;
        case State::Tired:
            TiredState();
            break;
        case State::Wait:
            WaitState();
            break;
        default:
            break;  // a one-shot clip plays; the companion ends the state
    }
}

// Dropping a repeated request also keeps EnemyAni from playing the sound again and starting a
// second clip wait. TraceTarget relies on this, as it asks for Run on every step.
void EnemyFSM::ChangeState(State newState, std::string_view aniName) {
    if (newState == state) return;
    state = newState;
    LookUp();
    if (enemyAni) enemyAni->ChangeAnimation(aniName);
}

bool EnemyFSM::IsPlayerSeated() const {
    // Without a player there is nobody to chase.
    return !player || player->state == PlayerFSM::State::Sitdown;
}

void EnemyFSM::SetMayMove(bool on) {
    if (aiPath) aiPath->canMove = on;
}

void EnemyFSM::SetRadius(float radius) {
    if (capsule_) capsule_->radius = radius;
}

// A standing player takes him out of Idle within this call, because TraceTarget ends by asking for
// Run.
void EnemyFSM::IdleState() {
    if (!playerTr) return;
    if (!IsPlayerSeated())
        TraceTarget(playerTr.Get());
    else if (aiPath)
        aiPath->target.Reset();
}

// Rolls for a pause by distance first, then picks a target. With the default values, d = 4.5 adds
// the frame time to chkWaitTime and clears chkTiredTime; past 3 seconds, a draw below 10 means
// Wait, and any other draw lets him run on with the timer back at 0. Closing in to d = 2.9 clears
// chkWaitTime and starts the other timer. While the player sits, neither timer changes here.
void EnemyFSM::RunState() {
    LookUp();
    if (!aiPath) return;
    const bool seated = IsPlayerSeated();
    if (!seated && playerTr) {
        const float d = engine::Vec3::Distance(playerTr->position(), transform()->position());
        const float dt = engine::Time::deltaTime();

        if (chkTiredDistance < d && d <= chkWaitDistance) {
            chkWaitTime += dt;
            if (chkWaitTime > coolTime) {
                chkWaitTime = 0;
                if (engine::Random::Range(0, 100) < chkEnemyWaitPercent) {
                    SetMayMove(false);
                    ChangeState(State::Wait, EnemyAni::WAIT);
                }
            }
        } else {
            chkWaitTime = 0;
            if (!(state == State::Tired || state == State::Wait)) SetMayMove(true);
        }

        if (d <= chkTiredDistance) {
            chkTiredTime += dt;
            if (chkTiredTime > coolTime) {
                const int draw = engine::Random::Range(0, 100);
                chkTiredTime = 0;
                if (draw < chkEnemyTiredPercent) {
                    SetMayMove(false);
                    ChangeState(State::Tired, EnemyAni::TIRED);
                }
            }
        } else {
            chkTiredTime = 0;
            // At d = 4.5 this branch runs in the same frame as a Wait roll that has just
            // succeeded. Without the state check it would free the agent at once, and TraceTarget
            // below would turn the pause back into Run.
            if (!(state == State::Tired || state == State::Wait)) SetMayMove(true);
        }
    }
    // A successful roll ends the frame here. With a seated player nothing above sets canMove, so
    // he stands until a clip wait in EnemyAni frees him.
    if (!aiPath->canMove) return;

    engine::Transform* target = nullptr;
    if (!seated) {
        SetRadius(ChaseRadius);
        target = playerTr.Get();
    } else if (GameManager* gm = GameManager::INSTANCE(); gm && !gm->stunNpcList.empty()) {
        SetRadius(WakeRadius);
        // Takes the first listed coworker still in Stun, not the nearest. While the list has
        // entries but none is in Stun, he neither moves nor heads home.
        for (const auto& npcObject : gm->stunNpcList) {
            engine::Entity* go = npcObject.Get();
            NpcFSM* npc = go ? go->GetComponent<NpcFSM>() : nullptr;
            if (npc && npc->state == NpcFSM::State::Stun) {
                target = go->transform();
                break;
            }
        }
        if (!target) return;  // every listed coworker is already getting up
    } else {
        SetRadius(ChaseRadius);
        target = startTr.Get();
    }
    if (target) TraceTarget(target);
}

// canMove doubles as the sign that the clip is over: EnemyAni sets it after the Tired clip without
// changing the state, and the next call here leads back to Run.
void EnemyFSM::TiredState() {
    if (aiPath && !aiPath->canMove) return;  // the clip still plays
    if (IsPlayerSeated())
        ChangeState(State::Run, EnemyAni::RUN);
    else if (playerTr)
        TraceTarget(playerTr.Get());
}

// For this clip EnemyAni frees the agent and requests Run together, so the shared code acts when
// something else has set canMove earlier, such as the wait of a previous clip.
void EnemyFSM::WaitState() {
    TiredState();
}

void EnemyFSM::TraceTarget(engine::Transform* target) {
    if (!target) return;
    if (target->HasTag(Tags::Player)) {
        isAngry = true;
        // Later steps toward the player find the routine running, so they neither restart its
        // delay nor count another chase. After a throw the handle is empty, and the next step
        // toward him begins a new round.
        if (!AngerRuns() && ClockRuns()) {
            Play(eSoundType::BossChase);
            ++chaseCount;
            angryRoutine = StartRoutine(OnAngry(target, transform(), angryTime));
        }
    }
    LookUp();
    if (aiPath) {
        aiPath->target = target;
        aiPath->MoveStep(engine::Time::deltaTime());
    }
    ChangeState(State::Run, EnemyAni::RUN);
}

// Clearing the target at the end matters: OnOverlapStay keeps forwarding contacts with this
// coworker, and they must stop matching the agent's target or he would be woken again.
void EnemyFSM::NPCWakeUp(engine::Collider* other) {
    SetMayMove(false);
    ChangeState(State::Awake, EnemyAni::AWAKE);
    if (NpcFSM* npc = other->GetComponent<NpcFSM>()) npc->WakeUp();
    if (aiPath) aiPath->target.Reset();
}

engine::Routine EnemyFSM::OnAngry(engine::Ref<engine::Transform> target, engine::Ref<engine::Transform> start,
                                  float waitTime) {
    // With angryTime at 10, the warning appears after 7 seconds and the throw follows 3 seconds
    // later.
    co_await engine::Delay(waitTime - AngryWarning);
    if (start) {
        engine::Transform* anchor = start->Find(ObjectNames::PositionAnchor);
        if (!anchor) {
            engine::Log::Warning("{}: no node {} for the anger effect; it sits on the boss himself", name(),
                                 ObjectNames::PositionAnchor);
            anchor = start.Get();
        }
        angryEffect_ = PlaceUnder(ResourcePaths::EffectEnemyAngry, anchor, AngryEffectName);
        Play(eSoundType::BossRage);
        ++rageCount;
    }
    co_await engine::Delay(AngryWarning);

    // The first two rounds raise the count from 0 to 2 at normal speed. The third sets 1.2 times
    // the base speed, the fourth 1.44 times, and so on without a cap until OnSmile resets both.
    if (angryCnt > 1) {
        if (aiPath) aiPath->maxSpeed *= AngrySpeedUp;
    } else {
        angryCnt += 1;
    }
    isAngry = false;
    // Emptied by the routine itself, so AngerRuns is false from here on and a later CancelAnger
    // has nothing to stop.
    angryRoutine = {};
    SetMayMove(false);
    if (angryEffect_) engine::Destroy(angryEffect_.Get());
    angryEffect_.Reset();

    if (ClockRuns()) {
        ChangeState(State::Skill, EnemyAni::SKILL);
        if (projectile && target && start)
            projectile->FireProjectile(target.Get(), start.Get(), projectileSpeed);
    }
}

// The skill is taken by value, so the routine holds its own copy across the delays, whatever
// becomes of the trap. Its handle is not kept: calming the boss does not end the effect, and two
// traps can overlap.
engine::Routine EnemyFSM::OnMonillness(EquipSkill skill) {
    co_await engine::Delay(MonillnessDelay);
    engine::Transform* head = transform()->Find(HeadNode);
    if (!head) {
        engine::Log::Warning("{}: no node {} for the illness effect; it sits on the boss himself", name(),
                             HeadNode);
        head = transform();
    }
    engine::Ref<engine::Entity> effect =
        PlaceUnder(ResourcePaths::SkillMonillnessEnemy, head, MonillnessEffectName);
    engine::Log::Info("Duration : {}", skill.Duration);
    engine::Log::Info("Value : {}", skill.Value);
    // The name is copied before the wait because the effect may be gone by the time the last line
    // logs it.
    const std::string effectName = effect ? effect->name : std::string(MonillnessEffectName);
    co_await engine::Delay(static_cast<float>(skill.Duration));
    if (effect) engine::Destroy(effect.Get());
    engine::Log::Info("Destroy : {}", effectName);
}

void EnemyFSM::OnOverlapBegin(engine::Collider* other) {
    if (!other) return;
    LookUp();
    if (other->HasTag(Tags::Player)) {
        // A missing player counts as seated, so that contact is ignored as well.
        if (IsPlayerSeated() || !ClockRuns()) return;
        Play(eSoundType::EndCaptured);
        if (player) player->Die();
        transform()->LookAt(other->transform()->position());
        // LookAt tilts him when the two stand at different heights; keeping the yaw alone leaves
        // him upright.
        transform()->SetRotation(engine::Quat::Yaw(transform()->eulerAngles().y));
        // A throw still pending could otherwise pull him out of Rage into Skill.
        CancelAnger();
        ChangeState(State::Rage, EnemyAni::RAGE);
    } else if (other->HasTag(Tags::Start)) {
        ArriveHome();
    } else if (other->HasTag(Tags::Npc)) {
        // Brushing past a coworker he is not heading for wakes nobody.
        if (aiPath && aiPath->target && aiPath->target.Get() == other->transform()) NPCWakeUp(other);
    } else if (other->HasTag(Tags::SkillBanana)) {
        SetMayMove(false);
        // Has to come before CancelAnger, which empties the handle that AngerRuns reads.
        if (AngerRuns()) isAngry = false;
        CancelAnger();
        ChangeState(State::Tumble, EnemyAni::TUMBLE);
    } else if (other->HasTag(Tags::SkillMonillness)) {
        SkillMonillness* trap = other->GetComponent<SkillMonillness>();
        // The collider may sit on a child of the object that carries the trap.
        if (!trap) trap = other->GetComponentInParent<SkillMonillness>();
        if (trap)
            StartRoutine(OnMonillness(trap->GetSkillData()));
        else
            engine::Log::Error("{}: the illness trap {} carries no SkillMonillness; no effect", name(),
                               other->entity()->name);
    }
    // "SKILL.DADJOKE" and anything else: the boss does not care.
}

void EnemyFSM::OnOverlapStay(engine::Collider* other) {
    if (!other) return;
    if (other->HasTag(Tags::Npc)) {
        // He may already stand inside a coworker's volume when that coworker becomes his target,
        // and then no new begin event comes. Banana and illness traps are not forwarded, so each
        // entry triggers them once.
        OnOverlapBegin(other);
    } else if (other->HasTag(Tags::Start) && state == State::Run && IsPlayerSeated()) {
        // The player sat down before he had left home: there is no entry to wait for, he is already there.
        ArriveHome();
    }
}

// A begin contact can lead here while the player stands; Idle then lasts until the next IdleState
// call, which resumes the chase.
void EnemyFSM::ArriveHome() {
    GameManager* gm = GameManager::INSTANCE();
    if (gm && !gm->stunNpcList.empty()) return;
    FaceStart();
    ChangeState(State::Idle, EnemyAni::IDLE);
}

}  // namespace game
