#include "game/stage/NpcFSM.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Names.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcAni.h"
#include "game/stage/PlayerFSM.h"

namespace game {

DESKRAID_COMPONENT(NpcFSM, engine::Component, DESKRAID_FIELD(stunHP), DESKRAID_FIELD(salary),
                   DESKRAID_FIELD(counterTime), DESKRAID_FIELD(stunTime))

namespace {

constexpr float kStrikeWindow = 0.61f;     // one counted strike per this many seconds
constexpr float kCounterInterval = 0.51f;  // seconds between counter checks
constexpr float kCounterReach = 1.8f;
constexpr float kFullSlide = 0.6f;  // how far |hp| == stunHP pushes him in total

template <class T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

}  // namespace

void NpcFSM::Init(int32_t grade, int64_t pay) {
    // A grade below 1 would stun on the first contact and divide the push by zero.
    stunHP = std::max(grade, 1);
    salary = pay;
    counterPercent = 3 * stunHP;
}

void NpcFSM::Start() {
    npcAni = GetComponent<NpcAni>();
    tr = transform();
    if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
        player = go->GetComponent<PlayerFSM>();
    desk = GetComponentInParent<DeskFSM>();
    isTrigger = false;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
}

void NpcFSM::FixedStep() {
    UpdateState();
}

void NpcFSM::UpdateState() {
    if (state == State::Damage) DamageState();
}

void NpcFSM::ChangeState(State next, std::string_view aniName) {
    state = next;
    if (!npcAni) npcAni = GetComponent<NpcAni>();
    if (NpcAni* ani = npcAni.Get()) ani->ChangeAnimation(aniName);
}

void NpcFSM::OnOverlapBegin(engine::Collider* other) {
    if (other && other->HasTag(Tags::Head)) OnDamage(other);
}

void NpcFSM::OnOverlapStay(engine::Collider* other) {
    if (other && other->HasTag(Tags::Head)) OnDamage(other);
}

void NpcFSM::OnDamage(engine::Collider* other) {
    PlayerFSM* p = player.Get();
    if (!p || p->state != PlayerFSM::State::Attack) return;
    if (state != State::Damage && state != State::Sitdown) return;
    if (!other || !other->HasTag(Tags::Head) || isTrigger) return;

    isTrigger = true;
    if (damageRoutine) StopRoutine(std::exchange(damageRoutine, {}));

    const float px = p->transform()->position().x;
    const float nx = transform()->position().x;
    isCritical = IsCritical(p->criticalPercent);
    if (px > nx)
        hp -= isCritical;
    else
        hp += isCritical;

    if (-stunHP < hp && hp < stunHP) {
        ChangeState(State::Damage, NpcAni::DAMAGE);
        damageRoutine = StartRoutine(WaitForStateTime(counterTime, State::Damage));
    } else {
        GameManager* gm = GameManager::INSTANCE();
        if (DeskFSM* own = desk.Get(); own && own->isSit) {
            own->isSit = false;
            if (gm) gm->emptySlotList.push_back(own->transform());
        }
        p->AddSalary(salary);
        if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::Salary);
        if (gm) gm->stunNpcList.push_back(entity());
        ChangeState(State::Stun, NpcAni::STUN);
        stunRoutine = StartRoutine(WaitForStateTime(stunTime, State::Stun));
    }

    // Away from the player along the own x axis. A seat at yaw 180 (quaternion y = 1) has its x axis
    // reversed; y > 0 is the ceiling-is-1 test without tripping over a y rounded just above 1.
    const float side = transform()->rotation().y > 0 ? 1.0f : -1.0f;
    const float step = kFullSlide / static_cast<float>(stunHP);
    const float move = (px > nx ? step : -step) * side * static_cast<float>(isCritical);
    transform()->Translate(engine::Vec3(move, 0, 0), engine::Space::Self);

    if (state == State::Stun) transform()->SetRotation(engine::Quat::Yaw(px > nx ? 135.0f : -135.0f));

    StartRoutine(WaitForTriggerStay(kStrikeWindow));
    isCritical = 1;
}

int32_t NpcFSM::IsCritical(int32_t criticalPercent) {
    if (engine::Random::Range(0, 100) >= criticalPercent) return 1;
    if (const engine::Prefab* effect = engine::Assets::Load(ResourcePaths::EffectNpcCritical))
        engine::Spawn(*effect, transform());
    return 2;
}

void NpcFSM::DamageState() {
    chkCounterTime += engine::Time::deltaTime();
    if (chkCounterTime <= kCounterInterval) return;
    PlayerFSM* p = player.Get();
    const float d = p ? engine::Vec3::Distance(p->transform()->position(), transform()->position())
                      : std::numeric_limits<float>::infinity();
    // Drawn on every check, in reach or not, so one check always takes one number from the stream.
    const int draw = engine::Random::Range(0, 100);
    if (d <= kCounterReach && draw < counterPercent) AttackPlayer();
    chkCounterTime = 0;
}

void NpcFSM::AttackPlayer() {
    PlayerFSM* p = player.Get();
    if (!p || p->state == PlayerFSM::State::Die || p->state == PlayerFSM::State::Sitdown) return;
    const bool playerRight = p->transform()->position().x > transform()->position().x;
    transform()->SetRotation(engine::Quat::Yaw(playerRight ? 90.0f : -90.0f));
    p->OnCounter(transform()->position());
    if (damageRoutine) StopRoutine(std::exchange(damageRoutine, {}));
    ChangeState(State::Attack, NpcAni::ATTACK);
}

void NpcFSM::WakeUp() {
    // Only one who is down or getting up: the boss may still be heading for a coworker who has just sat
    // down again, and waking him there would send him off his own desk and leave it marked taken.
    if (state != State::Stun && state != State::Wake) return;
    if (stunRoutine) StopRoutine(std::exchange(stunRoutine, {}));
    ChangeState(State::Awake, NpcAni::AWAKE);
}

void NpcFSM::OnWake() {
    // The boss may touch a coworker who is already getting up: both the "Wake" and the "Awake" clip then
    // end here, and only the first may seat him, or the second would move him on and leave a desk marked
    // taken by nobody.
    if (state != State::Wake && state != State::Awake) return;
    if (DeskFSM* own = desk.Get(); own && !own->isSit) {
        Sitdown();
        return;
    }
    desk = nullptr;
    SearchEmptySlot();
}

void NpcFSM::SearchEmptySlot() {
    GameManager* gm = GameManager::INSTANCE();
    engine::Transform* nearest = nullptr;
    float best = 0;
    const engine::Vec3 here = transform()->position();
    if (gm) {
        for (const engine::Ref<engine::Transform>& slot : gm->emptySlotList) {
            engine::Transform* t = slot.Get();
            const DeskFSM* candidate = t ? t->GetComponent<DeskFSM>() : nullptr;
            if (!candidate || candidate->isSit) continue;
            const float d = engine::Vec3::Distance(t->position(), here);
            if (!nearest || d < best) {  // the earliest listed wins a tie
                nearest = t;
                best = d;
            }
        }
    }
    DeskFSM* next = nearest ? nearest->GetComponent<DeskFSM>() : nullptr;
    if (!next) {
        engine::Log::Warning("{}: no free desk to sit at after waking; stays where he is", name());
        return;
    }
    desk = next;
    transform()->SetParent(nearest, false);
    Sitdown();
}

void NpcFSM::Sitdown() {
    DeskFSM* d = desk.Get();
    if (!d || d->isSit) return;
    d->isSit = true;
    if (GameManager* gm = GameManager::INSTANCE()) {
        EraseRef(gm->emptySlotList, d->transform());
        EraseRef(gm->stunNpcList, static_cast<const engine::Entity*>(entity()));
    }
    hp = 0;
    transform()->SetLocalPosition(npcPosition);
    transform()->SetRotation(d->SeatRotation());
    ChangeState(State::Sitdown, NpcAni::SITDOWN);
}

engine::Routine NpcFSM::WaitForStateTime(float waitTime, State timed) {
    co_await engine::Delay(waitTime);
    if (timed == State::Damage) {
        damageRoutine = {};
        ChangeState(State::Sitdown, NpcAni::SITDOWN);
    } else if (timed == State::Stun) {
        stunRoutine = {};
        ChangeState(State::Wake, NpcAni::WAKE);
    }
}

engine::Routine NpcFSM::WaitForTriggerStay(float playTime) {
    co_await engine::Delay(playTime);
    isTrigger = false;
}

}  // namespace game
