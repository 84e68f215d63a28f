/*
 * Drives the player from frame to frame and from outside events. Update reads the joystick into h
 * and v, turns them into Run or Idle and walks; ChangeState is the single place that sets the
 * state after Start and passes the clip on to PlayerAni. Swing, OnCounter, Sitdown and Die clear
 * IsMove, which stops the input, and PlayerAni, StandUp or Replay give it back. The overlap
 * callbacks keep track of the desk he can sit at and of projectiles that hit him. Effects that end
 * later, such as skills and the restart after a death, run as routines.
 */
#include "game/stage/PlayerFSM.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerAni.h"
#include "game/stage/StageUi.h"
#include "game/ui/UIJoystick.h"

namespace game {

DESKRAID_COMPONENT(PlayerFSM, engine::Component, DESKRAID_FIELD(speed), DESKRAID_FIELD(criticalPercent),
                   DESKRAID_FIELD(npcPosition))

namespace {

UIJoystick* FindJoystick() {
    engine::Entity* go = engine::Entity::Find(ObjectNames::JoyStickBG_Sprite);
    return go ? go->GetComponent<UIJoystick>() : nullptr;
}

void PlaySound(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

// A whole step away from zero: any positive offset up to 1 gives 1, any negative one -1, 0 stays 0.
float StepOf(float value) {
    return value >= 0 ? std::ceil(value) : std::floor(value);
}

}  // namespace

void PlayerFSM::Start() {
    tr = transform();
    controller = GetComponent<engine::CapsuleMover>();
    playerAni = GetComponent<PlayerAni>();
    joystick = FindJoystick();
    IsMove = false;
    state = State::Sitdown;
}

void PlayerFSM::Update() {
    UpdateState();
}

void PlayerFSM::UpdateState() {
    // Once PlayerAni sets IsMove after a swing or a hit, this block is also what ends the Attack
    // or Damage state: the next update moves on to Run or Idle by the stick.
    if (IsMove && state != State::Sitdown) {
        // The HUD that carries the joystick may open after the player's first frame; look again
        // only once the scene has changed.
        if (!joystick && joystickMissedAt != engine::Entity::sceneVersion()) {
            joystick = FindJoystick();
            if (!joystick) joystickMissedAt = engine::Entity::sceneVersion();
        }
        UIJoystick* stick = joystick.Get();
        h = stick ? stick->GetHorizontal() : 0.0f;
        v = stick ? stick->GetVertical() : 0.0f;
        // Equal strengths leave only the horizontal part: h = 1, v = -1 becomes h = 1, v = 0. At
        // rest both are 0 and nothing changes.
        if (std::fabs(h) == std::fabs(v)) v = 0;
        if (h != 0 || v != 0)
            ChangeState(State::Run, PlayerAni::RUN);
        else
            ChangeState(State::Idle, PlayerAni::IDLE);
    }
    if (state == State::Run) RunState(h, v);
}

void PlayerFSM::ChangeState(State newState, std::string_view aniName) {
    // The state is set before the clip is asked for and changes even without a PlayerAni, so the
    // game's rules don't depend on the model being there.
    if (state == newState) return;
    state = newState;
    if (!playerAni) playerAni = GetComponent<PlayerAni>();
    if (PlayerAni* ani = playerAni.Get()) ani->ChangeAnimation(aniName);
}

void PlayerFSM::RunState(float hInput, float vInput) {
    // The state stays Run while the clock is stopped; only the step and the turn are skipped.
    if (!IsClockRunning()) return;
    // Examples: h = 1 faces 90 degrees, h = -1 faces -90, v = 1 faces 0 and v = -1 faces 180.
    float yaw = hInput * 90.0f;
    if (vInput == 1.0f)
        yaw = 0;
    else if (vInput != 0)
        yaw = 180.0f;
    transform()->SetRotation(engine::Quat::Yaw(yaw));

    // Up the screen is up the tilted floor: world y and z together.
    const engine::Vec3 motion =
        (engine::Vec3::right() * hInput + engine::Vec3::up() * vInput + engine::Vec3::forward() * vInput) *
        speed * engine::Time::deltaTime();
    // With v = 1, speed 3 and a frame of 0.02 s the motion is (0, 0.06, 0.06). That already lies
    // in the floor's plane, so MoveOnFloor takes away only what a collision adds.
    MoveOnFloor(motion);
}

void PlayerFSM::AttackNPC() {
    // Beside a free desk this button does not swing; Swing skips this test.
    if (IsCanSit) return;
    Swing();
}

void PlayerFSM::Swing() {
    if (state == State::Die) return;
    IsMove = false;
    // A press during a swing changes nothing here, as the state is already Attack: no second clip
    // and no second wait. The wait started with the first swing hands movement back.
    ChangeState(State::Attack, PlayerAni::ATTACK);
}

void PlayerFSM::Sitdown() {
    DeskFSM* seat = desk.Get();
    // He needs a remembered desk that is still free and the permission set by CheckEmptyDesk; both
    // are tested because the desk may have been taken since the last overlap report.
    if (state == State::Die || !seat || seat->isSit || !IsCanSit) return;
    if (seat->isEventDesk) seat->SetEventDesk(false);

    engine::Transform* deskTr = seat->transform();
    // Parent first: npcPosition is relative to the desk, so setting it before would place him
    // relative to his former parent. The position is set directly, without a collision sweep,
    // since the seat lies within the desk's own space.
    transform()->SetParent(deskTr, false);
    transform()->SetLocalPosition(npcPosition);
    transform()->SetRotation(seat->SeatRotation());
    SetRadius(SitRadius);

    if (EnemyFSM* boss = Boss()) boss->OnSmile();

    seat->isSit = true;
    // The desk leaves the list of free slots together with isSit being set; StandUp undoes both.
    // Changing one without the other would make the list disagree with the desk.
    if (GameManager* gm = GameManager::INSTANCE())
        std::erase_if(gm->emptySlotList,
                      [deskTr](const engine::Ref<engine::Transform>& t) { return t.Get() == deskTr; });
    IsMove = false;
    ChangeState(State::Sitdown, PlayerAni::SITDOWN);
}

void PlayerFSM::StandUp() {
    if (state != State::Sitdown) return;
    // Standing up works without a desk too; then there is simply no slot to free.
    if (DeskFSM* seat = desk.Get()) {
        seat->isSit = false;
        if (GameManager* gm = GameManager::INSTANCE()) {
            engine::Transform* deskTr = seat->transform();
            auto& list = gm->emptySlotList;
            // Free once: a second entry would only make a waking coworker weigh the same desk twice.
            if (std::none_of(list.begin(), list.end(),
                             [deskTr](const engine::Ref<engine::Transform>& t) { return t.Get() == deskTr; }))
                list.emplace_back(deskTr);
        }
    }
    SetRadius(StandRadius);
    IsMove = true;
    ChangeState(State::Idle, PlayerAni::IDLE);
}

// Runs for each desk contact reported. A taken desk withdraws the permission but leaves the
// remembered desk alone, and a seated player keeps his own desk, which StandUp needs to free it.
// With several free desks in reach, the one reported last is remembered.
void PlayerFSM::CheckEmptyDesk(engine::Collider* other) {
    DeskFSM* touched = DeskOf(other);
    if (!touched) return;
    if (touched->isSit || state == State::Sitdown) {
        IsCanSit = false;
    } else {
        IsCanSit = true;
        desk = touched;
    }
}

void PlayerFSM::OnCounter(const engine::Vec3& enemyPos) {
    if (state == State::Die || IsSkillSpoon) return;
    engine::Vec3 d = transform()->position() - enemyPos;
    // Shortening only longer offsets keeps each part within -1 to 1, so StepOf gives a push of one
    // unit at most. An offset of (3, 1, 0) becomes about (0.95, 0.32, 0) and pushes by (1, 0, 0);
    // (-0.2, 0.1, 0) stays as it is and pushes by (-1, 0, 0).
    if (d.magnitude() > 1.0f) d = d.normalized();
    // Level with the coworker: pushed one unit away along x; otherwise up the floor.
    const engine::Vec3 k =
        std::fabs(d.x) >= std::fabs(d.y) ? engine::Vec3{StepOf(d.x), 0, 0} : engine::Vec3{0, 1, 1};
    IsMove = false;
    // Another hit while the state is still Damage starts no new clip, but it does start another
    // knock-back.
    ChangeState(State::Damage, PlayerAni::DAMAGE);
    StartRoutine(KnockBack(k));
}

engine::Routine PlayerFSM::KnockBack(engine::Vec3 moveVector) {
    co_await engine::Delay(KnockBackDelay);
    MoveOnFloor(moveVector);
}

void PlayerFSM::MoveOnFloor(const engine::Vec3& motion) {
    engine::Transform* t = transform();
    const engine::Vec3 before = t->position();
    engine::CapsuleMover* cc = Controller();
    // Without a controller he moves by the full amount, with no collision and no correction.
    if (!cc) {
        t->SetPosition(before + motion);
        return;
    }
    cc->Move(motion);
    // Nothing holds him to the tilted floor but this: a slide off a slanted or round obstacle would
    // otherwise carry him along the floor's normal, over a low box or round a roaming coworker in depth.
    const engine::Vec3 normal = engine::Vec3{0, 1, -1}.normalized();
    const engine::Vec3 moved = t->position() - before;
    // Removes the part of the real movement that points along the normal. If a slide lifted him by
    // (0, 1, 0), the dot product is about 0.707 and (0, 0.5, 0.5) remains, which is back in the
    // plane.
    t->SetPosition(before + moved - normal * engine::Vec3::Dot(moved, normal));
}

void PlayerFSM::AddSalary(int64_t amount) {
    salary += amount;
    if (User* user = User::INSTANCE()) user->AddTotalSalary(amount);
    StageUi::ShowWindow(eUIWindowType::UICoin);
    StartRoutine(CloseCoin());
}

engine::Routine PlayerFSM::CloseCoin() {
    co_await engine::Delay(CoinTime);
    StageUi::CloseWindow(eUIWindowType::UICoin);
}

// Sets the skill's flag and values and starts the routine that takes them back. Type and value
// travel with the routine because the undo must use the same numbers. A type not handled here
// changes nothing, but its effect is still removed after the duration.
void PlayerFSM::SkillActive(eSkillType type, int duration, int value, engine::Entity* effect) {
    switch (type) {
        case eSkillType::Shield:
            IsSkillShield = true;
            break;
        case eSkillType::Spoon:
            IsSkillSpoon = true;
            break;
        case eSkillType::SpeedUp:
            IsSkillSpeedUp = true;
            // A value of 50 turns speed 2 into 3, and the undo divides by 1.5 again. Overlapping
            // boosts multiply and each takes back its own factor, so the order in which they end
            // does not matter, apart from rounding.
            speed *= 1.0f + static_cast<float>(value) / 100.0f;
            break;
        case eSkillType::Critical:
            IsSkillCritical = true;
            criticalPercent = value;
            break;
        default:
            break;
    }
    StartRoutine(SkillInactive(type, duration, value, engine::Ref<engine::Entity>(effect)));
}

engine::Routine PlayerFSM::SkillInactive(eSkillType type, int duration, int value,
                                         engine::Ref<engine::Entity> effect) {
    co_await engine::Delay(static_cast<float>(duration));
    switch (type) {
        case eSkillType::Shield:
            IsSkillShield = false;
            break;
        case eSkillType::Spoon:
            IsSkillSpoon = false;
            break;
        case eSkillType::SpeedUp:
            IsSkillSpeedUp = false;
            speed /= 1.0f + static_cast<float>(value) / 100.0f;
            break;
        case eSkillType::Critical:
            IsSkillCritical = false;
            // Goes back to the default, not to the value before the skill.
            criticalPercent = DefaultCriticalPercent;
            break;
        default:
            break;
    }
    // Tested after the wait, as the effect may have been removed in the meantime.
    if (effect) engine::Destroy(effect.Get());
}

void PlayerFSM::Die() {
    // A second catch before the restart would cost a second grade for one mistake.
    if (state == State::Die) return;
    if (engine::Entity* enemy = engine::Entity::Find(ObjectNames::Enemy)) {
        transform()->LookAt(enemy->transform()->position());
        // LookAt also tilts him when the boss stands higher or lower on the floor; keeping only
        // the yaw leaves him upright.
        transform()->SetRotation(engine::Quat::Yaw(transform()->eulerAngles().y));
    }
    IsMove = false;
    ChangeState(State::Die, PlayerAni::DIE);
    // With the clock stopped, RunState and OnProjectile do nothing until ReviewDown starts it
    // again.
    SetClock(false);
    if (User* user = User::INSTANCE()) user->DecreaseReview();
    // Read after the decrease, so the new grade decides: above F he gets another try, otherwise
    // the game is over and this class leaves the clock stopped.
    if (USER::INFO().Review > eReview::F) {
        StageUi::ShowWindow(eUIWindowType::UIRankDown);
        StartRoutine(ReviewDown());
    } else {
        StageUi::ShowWindow(eUIWindowType::UIGameOver);
    }
}

engine::Routine PlayerFSM::ReviewDown() {
    co_await engine::Delay(ReviewDownTime);
    StageUi::CloseWindow(eUIWindowType::UIRankDown);
    // Player and boss are put back before the clock starts, so play does not resume with both
    // still at the place of the catch.
    Replay();
    if (EnemyFSM* boss = Boss()) boss->Replay();
    SetClock(true);
}

void PlayerFSM::Replay() {
    transform()->SetPosition(RestartPosition);
    transform()->SetRotation(engine::Quat::Yaw(180.0f));
    IsMove = true;
    // Leaves Die through ChangeState, so the death clip gives way to Idle as well.
    ChangeState(State::Idle, PlayerAni::IDLE);
}

void PlayerFSM::OnOverlapBegin(engine::Collider* other) {
    if (!other) return;
    if (other->HasTag(Tags::Desk)) {
        // A first contact counts only while no desk is remembered; after that OnOverlapStay
        // decides.
        if (!desk) CheckEmptyDesk(other);
    } else if (other->HasTag(Tags::Projectile)) {
        OnProjectile(other);
    }
}

void PlayerFSM::OnOverlapStay(engine::Collider* other) {
    if (other && other->HasTag(Tags::Desk)) CheckEmptyDesk(other);
}

void PlayerFSM::OnOverlapEnd(engine::Collider* other) {
    if (!other || !other->HasTag(Tags::Desk)) return;
    // Leaving some other desk changes nothing. While seated the desk is kept even if the contact
    // ends, since sitting down moves him and StandUp still needs it.
    if (DeskOf(other) == desk.Get() && state != State::Sitdown) {
        IsCanSit = false;
        desk = nullptr;
    }
}

void PlayerFSM::OnProjectile(engine::Collider* other) {
    if (state == State::Sitdown || !IsClockRunning()) return;
    // The thrown object is the body that carries the volume, when it has one.
    engine::Component* body = other->attachedBody();
    // The thrown thing is used up before the shield is looked at: a shielded player removes it
    // without sound or harm. While he is seated or the clock is stopped it is left alone.
    engine::Destroy(body ? body->entity() : other->entity());
    if (IsSkillShield) return;
    PlaySound(eSoundType::EndThrow);
    Die();
}

EnemyFSM* PlayerFSM::Boss() {
    engine::Entity* enemy = engine::Entity::Find(ObjectNames::Enemy);
    return enemy ? enemy->GetComponent<EnemyFSM>() : nullptr;
}

DeskFSM* PlayerFSM::DeskOf(engine::Collider* other) {
    return other ? other->GetComponentInParent<DeskFSM>() : nullptr;
}

bool PlayerFSM::IsClockRunning() {
    GameManager* gm = GameManager::INSTANCE();
    // Without a game manager the clock counts as stopped, so he neither walks nor gets hit.
    return gm && gm->IsTimer;
}

void PlayerFSM::SetClock(bool running) {
    if (GameManager* gm = GameManager::INSTANCE()) gm->IsTimer = running;
}

void PlayerFSM::SetRadius(float radius) {
    if (engine::CapsuleMover* cc = Controller()) cc->radius = radius;
}

engine::CapsuleMover* PlayerFSM::Controller() {
    if (!controller) controller = GetComponent<engine::CapsuleMover>();
    return controller.Get();
}

}  // namespace game
