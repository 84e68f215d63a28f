#include "game/autoplay/StagePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/PathFollower.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/autoplay/ScreenInput.h"
#include "game/foundation/Names.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(StagePlayer, engine::Component)

using engine::KeyCode;
using engine::Vec3;
using PlayerState = PlayerFSM::State;

namespace {

// Waits are told in seconds of the unscaled clock, never in frames: the window may draw at 8 frames a
// second or at 144, and a pause under a menu must not run a walk out of time.
double Now() {
    return engine::Time::realTimePrecise();
}

// How far the player walks in one frame of this length.
float StepOf(const PlayerFSM& p) {
    return p.speed * engine::Time::deltaTime();
}

// Where a key already held still takes him: it reached the joystick this frame and moves him in the next,
// whatever is decided now.
Vec3 InFlight(KeyCode held, float step) {
    switch (held) {
        case KeyCode::W:
            return {0, step, step};
        case KeyCode::S:
            return {0, -step, -step};
        case KeyCode::D:
            return {step, 0, 0};
        case KeyCode::A:
            return {-step, 0, 0};
        default:
            return {};
    }
}

// How close the boss may come before the player must be in a chair: his reach and a step.
constexpr float kReach = 1.8f;
// One blow: the swing and the strike window.
constexpr float kBlow = 0.75f;
constexpr float kSeatedMargin = 0.5f;
constexpr float kKnockBack = 0.6f;
// The longest walk from the coworker to the chair: the next desk along the row.
constexpr float kChairWalk = 1.1f;
// How long the boss stands at his post before a seated player stops waiting for a chance.
constexpr float kSettled = 8.0f;

// Where the player stands to strike a coworker from one side.
constexpr float kStrikeReach = 1.1f;
Vec3 StrikeSpot(const NpcFSM& n, bool fromLeft) {
    const Vec3 at = n.transform()->position();
    return {at.x + (fromLeft ? -kStrikeReach : kStrikeReach), at.y, at.z};
}

// Blows from one side until he is stunned: those from the other side count against them.
int BlowsLeft(const NpcFSM& n, bool fromLeft) {
    const int done = fromLeft ? n.hp : -n.hp;
    return std::max(1, n.stunHP - done);
}

float WalkTime(const Vec3& from, const Vec3& to) {
    // One axis after the other at the walking speed, through the desks.
    return (std::fabs(to.x - from.x) + std::fabs(to.y - from.y)) / 3.5f;
}

// How far the boss has to walk to `to`: along the aisles, one axis after the other (a step up the tilted
// floor is also a step away from the camera). Not quite all of it: a few links of his graph cut across.
float Route(const Vec3& from, const Vec3& to) {
    const float alongAisles = std::fabs(to.x - from.x) + std::sqrt(2.0f) * std::fabs(to.y - from.y);
    return std::max(Vec3::Distance(from, to), 0.85f * alongAisles);
}

bool Available(const NpcFSM* n) {
    return n->state == NpcFSM::State::Sitdown || n->state == NpcFSM::State::Damage;
}

template <class T>
std::vector<engine::Ref<T>> AllOf() {
    std::vector<engine::Ref<T>> out;
    for (engine::Component* c : engine::SceneManager::AllComponents())
        if (auto* t = dynamic_cast<T*>(c); t && !t->destroyed()) out.emplace_back(t);
    return out;
}

bool Shown(eUIWindowType type) {
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager) return false;
    for (const UIWindowData& data : manager->DataList)
        if (data.WindowType == type && data.Instance) return data.Instance->IsActiveSelf();
    return false;
}

}  // namespace

// ---- helpers

bool StagePlayer::StageEnded() {
    return Shown(eUIWindowType::UIClear) || Shown(eUIWindowType::UIAllClear) ||
           Shown(eUIWindowType::UIGameOver);
}

Vec3 StagePlayer::SeatOf(const DeskFSM* desk) {
    return desk->transform()->TransformPoint({-0.8000001f, 0.8853552f, -0.7024616f});
}

PlayerFSM* StagePlayer::Player() const {
    if (playerSeenAt_ != engine::Entity::sceneVersion()) {
        engine::Entity* go = engine::Entity::Find(ObjectNames::Player);
        player_ = go ? go->GetComponent<PlayerFSM>() : nullptr;
        playerSeenAt_ = engine::Entity::sceneVersion();
    }
    return player_.Get();
}

void StagePlayer::HoldOnly(KeyCode key) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (*it != key) {
            Walk(*it, false);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    if (key != KeyCode::None && std::find(held_.begin(), held_.end(), key) == held_.end()) {
        Walk(key, true);
        held_.push_back(key);
    }
}

void StagePlayer::Walk(KeyCode key, bool down) {
    if (walkKey) return walkKey(key, down);
    if (down)
        engine::Input::InjectKeyDown(key);
    else
        engine::Input::InjectKeyUp(key);
}

void StagePlayer::ReleaseKeys() {
    HoldOnly(KeyCode::None);
}

void StagePlayer::OnDeactivate() {
    ReleaseKeys();
}
void StagePlayer::OnDestroy() {
    ReleaseKeys();
}

engine::Routine StagePlayer::Then(engine::Routine inner, bool* done) {
    co_await std::move(inner);
    *done = true;
}

engine::Routine StagePlayer::StepUntil(std::function<bool()> done, float maxSeconds) {
    const double until = Now() + maxSeconds;
    while (Now() < until) {
        if (done()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine StagePlayer::PressAttack() {
    if (pressAttack) {
        pressAttack();
        co_return;
    }
    UIWindowManager* manager = UIWindowManager::Get();
    UITopBar* hud = manager ? manager->FindWindow<UITopBar>() : nullptr;
    // Never through a window that has come up over the HUD: the stage's end puts the result window's
    // buttons where the attack button was.
    engine::Entity* button = hud && hud->buttonAttack ? hud->buttonAttack->entity() : nullptr;
    if (!ScreenInput::IsHittable(button) || !ScreenInput::Tap(button)) co_return;
    // Down in the next frame, up (the click) in the one after.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

engine::Routine StagePlayer::WalkTo(float x, float y, float tolerance, float maxSeconds,
                                    std::function<bool()> abort, bool* ok) {
    const double until = Now() + maxSeconds;
    bool arrived = false;
    // Blocked by a solid obstacle (a box, a roaming coworker), he steps aside along the other axis, then
    // goes on along the blocked one for a while before heading for the point again.
    constexpr float kStuck = 0.1f, kAside = 0.4f, kOnward = 0.4f;
    Vec3 last{1e9f, 1e9f, 1e9f};
    float stuckFor = 0;
    int stuckFrames = 0;
    double asideUntil = 0, onwardUntil = 0;
    int tries = 0;
    KeyCode asideKey = KeyCode::None, onwardKey = KeyCode::None;
    while (!arrived && Now() < until) {
        PlayerFSM* player = Player();
        if (!player || (abort && abort())) break;
        const float step = StepOf(*player);
        const Vec3 at = player->transform()->position();
        const bool moved = Vec3::Distance(at, last) > 0.25f * step;
        last = at;
        // Judged where he will be once the key in flight has moved him: a slow frame rate makes each step
        // long, and he stops within half a step of the point, not a step past it.
        const KeyCode held = held_.empty() ? KeyCode::None : held_.front();
        const Vec3 p = player->IsMove ? at + InFlight(held, step) : at;
        const float near = std::max(tolerance, 0.5f * step + 0.01f);
        const bool yOff = std::fabs(y - p.y) > near, xOff = std::fabs(x - p.x) > near;
        // A key just pressed moves him two frames later, which is no block, however long a frame lasts.
        const bool still = !moved && player->IsMove && (yOff || xOff);
        stuckFor = still ? stuckFor + engine::Time::realDeltaTime() : 0;
        stuckFrames = still ? stuckFrames + 1 : 0;
        if (stuckFor > kStuck && stuckFrames > 3) {
            stuckFor = 0;
            stuckFrames = 0;
            asideUntil = Now() + kAside;
            onwardUntil = asideUntil + kOnward;
            // Toward the point when that is a side, else either way; a second block tries the other side.
            const bool flip = (tries++ % 2) == 1;
            if (yOff) {
                onwardKey = y > p.y ? KeyCode::W : KeyCode::S;
                asideKey = ((xOff ? x > p.x : true) != flip) ? KeyCode::D : KeyCode::A;
            } else {
                onwardKey = x > p.x ? KeyCode::D : KeyCode::A;
                asideKey = ((y >= p.y) != flip) ? KeyCode::W : KeyCode::S;
            }
        }
        if (Now() < asideUntil) {
            HoldOnly(asideKey);
        } else if (Now() < onwardUntil) {
            HoldOnly(onwardKey);
        } else if (yOff) {
            HoldOnly(y > p.y ? KeyCode::W : KeyCode::S);
        } else if (xOff) {
            HoldOnly(x > p.x ? KeyCode::D : KeyCode::A);
        } else {
            arrived = true;
        }
        if (!arrived) co_await engine::NextFrame();
    }
    HoldOnly(KeyCode::None);
    co_await engine::NextFrame();
    if (ok) *ok = arrived;
}

engine::Routine StagePlayer::StrikeUntilStunned(NpcFSM* npc, bool fromLeft, float maxSeconds,
                                                std::function<bool()> abort, bool* ok) {
    if (ok) *ok = false;
    if (!npc) co_return;
    engine::Ref<NpcFSM> target(npc);
    const float side = fromLeft ? -1.0f : 1.0f;
    auto aborted = [&] { return abort && abort(); };
    // Each blow counts a second of the allowance and each wait its own time; the walks do not count.
    float used = 0;
    while (used < maxSeconds) {
        if (!target) co_return;
        if (target->state == NpcFSM::State::Stun) break;
        if (aborted()) co_return;
        PlayerFSM* player = Player();
        if (!player) co_return;
        // Wait out a knock-back or the end of the last swing before walking.
        if (!player->IsMove) {
            co_await engine::NextFrame();
            used += engine::Time::realDeltaTime();
            continue;
        }
        const Vec3 n = target->transform()->position();
        const float standX = n.x + side * kStrikeReach;
        // Come in from the outside so the last step faces him.
        bool walked = false;
        co_await WalkTo(standX + side * 0.4f, n.y, 0.08f, 10, abort, &walked);
        if (!walked && aborted()) co_return;
        const KeyCode in = fromLeft ? KeyCode::D : KeyCode::A;
        HoldOnly(in);
        for (const double closeIn = Now() + 2; Now() < closeIn;) {
            // At least the one step that turns him to face the coworker.
            co_await engine::NextFrame();
            PlayerFSM* p = Player();
            if (!p) break;
            // The step already on its way counts, and he stops within half a step of the spot.
            const float step = StepOf(*p);
            const float px =
                p->transform()->position().x + (p->IsMove ? InFlight(in, step).x : 0) - side * 0.5f * step;
            if ((fromLeft ? px >= standX : px <= standX) || aborted()) break;
        }
        HoldOnly(KeyCode::None);
        co_await engine::NextFrame();
        if (aborted()) co_return;
        co_await PressAttack();
        // A swing lands within its clip; the next may come once the 0.61 s strike window has passed.
        co_await StepUntil([target] { return !target || target->state == NpcFSM::State::Stun; }, 0.7f);
        used += 1;
    }
    if (ok) *ok = target && target->state == NpcFSM::State::Stun;
}

engine::Routine StagePlayer::SitAt(DeskFSM* desk, float maxSeconds, std::function<bool()> abort, bool* ok) {
    if (ok) *ok = false;
    if (!desk) co_return;
    engine::Ref<DeskFSM> seat(desk);
    const Vec3 chair = SeatOf(desk);
    bool walked = false;
    co_await WalkTo(chair.x, chair.y, 0.15f, maxSeconds, abort, &walked);
    engine::Ref<PlayerFSM> player(Player());
    if (!player || !seat) co_return;
    // The desk's volume tells him he may sit at the next physics step.
    co_await StepUntil(
        [player, seat] { return player && player->IsCanSit && player->desk.Get() == seat.Get(); }, 0.1f);
    if (!player || !player->IsCanSit || player->desk.Get() != seat.Get()) co_return;
    if (pressSit)
        pressSit();
    else
        co_await PressAttack();
    co_await engine::NextFrame();
    if (ok) *ok = player && player->state == PlayerState::Sitdown && player->desk.Get() == seat.Get();
}

// ---- the strategy

void StagePlayer::Survey() {
    coworkers_ = AllOf<NpcFSM>();
    desks_ = AllOf<DeskFSM>();
    engine::Entity* go = engine::Entity::Find(ObjectNames::Enemy);
    boss_ = go ? go->GetComponent<EnemyFSM>() : nullptr;
}

engine::Routine StagePlayer::Play() {
    Survey();
    // A menu over the stage (the pause window, a shop) holds play still: whoever opened it deals with it.
    const auto held = [] {
        UIWindowManager* manager = UIWindowManager::Get();
        return manager && manager->IsMenuUp();
    };
    while (!StageEnded() && !held()) {
        if (!Player()) {
            co_await engine::NextFrame();
            continue;
        }
        co_await Act();
    }
    ReleaseKeys();
}

engine::Routine StagePlayer::Act() {
    const float before = engine::Time::time();
    PlayerFSM* p = Player();
    const PlayerState s = p->state;
    if (style == Style::Careless) {
        // Up at once, and whoever is easiest to reach before the boss, wherever he is.
        if (s == PlayerState::Sitdown) {
            co_await PressAttack();
        } else if (s == PlayerState::Idle || s == PlayerState::Run) {
            if (const Plan plan = LeastRisky(); plan.npc) co_await Strike(plan);
        }
    } else if (s == PlayerState::Sitdown) {
        // A little more to spare than he needs once up, so he does not bob up and down.
        if (BestTarget(kSeatedMargin).npc || BestInstalment(kSeatedMargin).plan.npc) {
            co_await PressAttack();
        } else if (BossSettled()) {
            // A chair beside his post, where no one is ever in reach: waiting longer wins nothing, so off
            // to the coworker with most time to spare, then the nearest safe chair.
            co_await PressAttack();
            bold_ = true;
        }
    } else if (bold_ && (s == PlayerState::Idle || s == PlayerState::Run)) {
        bold_ = false;
        // Away from his post first: the strike is not given up when he comes.
        if (const Plan plan = LeastRisky(); plan.npc) {
            bool stunned = false;
            co_await StrikeUntilStunned(
                plan.npc, plan.fromLeft, 6, [] { return StageEnded(); }, &stunned);
        }
    } else if (s == PlayerState::Idle || s == PlayerState::Run) {
        const bool danger = Danger();
        const Plan plan = danger ? Plan{} : BestTarget();
        const Instalment part = danger || plan.npc ? Instalment{} : BestInstalment();
        if (plan.npc)
            co_await Strike(plan);
        else if (part.plan.npc)
            co_await StrikeInstalment(part);
        else
            co_await SitNearby();
    }
    if (engine::Time::time() == before) co_await engine::NextFrame();
}

Vec3 StagePlayer::Here() const {
    PlayerFSM* p = Player();
    return p ? p->transform()->position() : Vec3{};
}

float StagePlayer::BossSpeed() const {
    return boss_ && boss_->aiPath ? boss_->aiPath->maxSpeed : 0;
}

// From where he is, or from the stunned coworker he is heading for when that is nearer (the player sees
// him go there).
float StagePlayer::BossRouteTo(const Vec3& at) const {
    if (!boss_) return std::numeric_limits<float>::infinity();
    float d = Route(boss_->transform()->position(), at);
    if (boss_->aiPath && boss_->aiPath->target && boss_->aiPath->target.Get() != boss_->startTr.Get() &&
        boss_->aiPath->target.Get() != boss_->playerTr.Get())
        d = std::min(d, Route(boss_->aiPath->target->position(), at));
    return d;
}

// The nearest free chair that does not lie toward the boss (a highlighted desk of the revenge event is
// worth a short detour), and the walk to it.
DeskFSM* StagePlayer::NearestFreeDesk(float* walk) const {
    const Vec3 here = Here();
    DeskFSM* best = nullptr;
    float bestRank = std::numeric_limits<float>::infinity();
    for (const auto& ref : desks_) {
        DeskFSM* d = ref.Get();
        if (!d || d->isSit) continue;
        const Vec3 seat = SeatOf(d);
        if (boss_ && Vec3::Distance(boss_->transform()->position(), seat) < Vec3::Distance(here, seat))
            continue;
        const float rank = WalkTime(here, seat) - (d->isEventDesk ? 0.5f : 0.0f);
        if (rank < bestRank) {
            bestRank = rank;
            best = d;
        }
    }
    if (walk) *walk = best ? WalkTime(here, SeatOf(best)) : std::numeric_limits<float>::infinity();
    return best;
}

// The boss has stood at his post for a while, so a seated player waits for nothing.
bool StagePlayer::BossSettled() {
    const bool idle = boss_ && boss_->state == EnemyFSM::State::Idle;
    if (!idle)
        idleSince_ = -1;
    else if (idleSince_ < 0)
        idleSince_ = engine::Time::time();
    return idle && engine::Time::time() - idleSince_ > kSettled;
}

// The coworker with the most time to spare before the boss could be within reach of him.
StagePlayer::Plan StagePlayer::LeastRisky() const {
    const Vec3 here = Here();
    Plan best;
    float bestSpare = -std::numeric_limits<float>::infinity();
    for (const auto& ref : coworkers_) {
        NpcFSM* n = ref.Get();
        if (!n || !Available(n)) continue;
        const Plan plan = PlanFor(n);
        const Vec3 spot = StrikeSpot(*n, plan.fromLeft);
        const float need = WalkTime(here, spot) + kBlow * static_cast<float>(BlowsLeft(*n, plan.fromLeft));
        const float spare = (BossRouteTo(spot) - kReach) / std::max(BossSpeed(), 0.1f) - need;
        if (spare > bestSpare) {
            bestSpare = spare;
            best = plan;
        }
    }
    return best;
}

bool StagePlayer::Angry() const {
    if (!boss_) return false;
    if (angrySeenAt_ != engine::Entity::sceneVersion()) {
        angryEffect_ = engine::Entity::Find(EnemyFSM::AngryEffectName);
        angrySeenAt_ = engine::Entity::sceneVersion();
    }
    return static_cast<bool>(angryEffect_);
}

bool StagePlayer::MayBeHitBack() const {
    const Vec3 here = Here();
    for (const auto& ref : coworkers_)
        if (const NpcFSM* n = ref.Get(); n && n->state == NpcFSM::State::Damage &&
                                         Vec3::Distance(here, n->transform()->position()) <= kReach)
            return true;
    return false;
}

// Standing: the boss is about to throw, or will be within reach before a chair can be taken.
bool StagePlayer::Danger() const {
    if (!boss_) return false;
    if (Angry()) return true;
    float walk = 0;
    const float route = Route(boss_->transform()->position(), Here());
    if (!NearestFreeDesk(&walk)) return route < kReach + 1;
    // A struck coworker within reach may hit back, which costs a knock-back before the walk.
    if (MayBeHitBack()) walk += kKnockBack;
    return route < kReach + BossSpeed() * (walk + 0.3f);
}

// Seated, once the boss's walk home and the way to the next coworker leave time to spare (sitting down
// turns the boss away), then up again.
engine::Routine StagePlayer::SitNearby() {
    for (int tries = 0; tries < 3; ++tries) {
        DeskFSM* desk = NearestFreeDesk(nullptr);
        if (!desk) break;
        bool sat = false;
        co_await SitAt(desk, 3, {}, &sat);
        if (sat) co_return;
    }
    // No chair to be had: away from him for a moment, through the rows where he cannot follow.
    const Vec3 here = Here();
    const Vec3 him = boss_ ? boss_->transform()->position() : here;
    const float y = std::clamp(here.y + (here.y >= him.y ? 1.5f : -1.5f), 0.8f, 11.2f);
    const float x = std::clamp(here.x + (here.x >= him.x ? 1.5f : -1.5f), 0.8f, 19.2f);
    bool walked = false;
    co_await WalkTo(std::fabs(y - here.y) > 0.5f ? here.x : x, y, 0.1f, 0.5f, {}, &walked);
}

// Strikes from one side add up: keep to the side already struck from.
StagePlayer::Plan StagePlayer::PlanFor(NpcFSM* n) const {
    const Vec3 at = n->transform()->position();
    const bool fromLeft = n->hp != 0 ? n->hp > 0 : Here().x < at.x;
    return {n, fromLeft};
}

StagePlayer::Plan StagePlayer::NearestTarget() const {
    const Vec3 here = Here();
    Plan best;
    float bestTime = std::numeric_limits<float>::infinity();
    for (const auto& ref : coworkers_) {
        NpcFSM* n = ref.Get();
        if (!n || !Available(n)) continue;
        const float t = WalkTime(here, n->transform()->position());
        if (t < bestTime) {
            bestTime = t;
            best = PlanFor(n);
        }
    }
    return best;
}

// The careful choice: of the coworkers who can be walked to and stunned before the boss gets within reach
// of the spot (his way round the desks is longer than a straight line, which is spare time), the one that
// pays most for the time.
StagePlayer::Plan StagePlayer::BestTarget(float margin) const {
    const Vec3 here = Here();
    Plan best;
    float bestRate = 0;
    for (const auto& ref : coworkers_) {
        NpcFSM* n = ref.Get();
        if (!n || !Available(n)) continue;
        const Plan plan = PlanFor(n);
        const Vec3 spot = StrikeSpot(*n, plan.fromLeft);
        const float need = WalkTime(here, spot) + kBlow * static_cast<float>(BlowsLeft(*n, plan.fromLeft));
        if (boss_) {
            const float spare = (BossRouteTo(spot) - kReach) / std::max(BossSpeed(), 0.1f) - 0.4f - margin;
            if (need > spare) continue;
        }
        const float rate = static_cast<float>(n->salary) / (need + 0.5f);
        if (rate > bestRate) {
            bestRate = rate;
            best = plan;
        }
    }
    return best;
}

// When no one can be stunned in one go: a few blows on a coworker beside a free chair that does not lie
// toward the boss, and into that chair before he is within reach. A coworker keeps his balance while he
// calms down, so the blows add up over several trips.
StagePlayer::Instalment StagePlayer::BestInstalment(float margin) const {
    Instalment best;
    if (!boss_) return best;
    const Vec3 here = Here();
    const Vec3 him = boss_->transform()->position();
    // The chair he sits in is free once he is up.
    const PlayerFSM* p = Player();
    const DeskFSM* own = p && p->state == PlayerState::Sitdown ? p->desk.Get() : nullptr;
    float bestRate = 0;
    for (const auto& ref : coworkers_) {
        NpcFSM* n = ref.Get();
        if (!n || !Available(n)) continue;
        const Plan plan = PlanFor(n);
        const Vec3 spot = StrikeSpot(*n, plan.fromLeft);
        // The nearest free chair to the spot that is farther from him than from the spot.
        DeskFSM* chair = nullptr;
        float back = std::numeric_limits<float>::infinity();
        for (const auto& deskRef : desks_) {
            DeskFSM* d = deskRef.Get();
            if (!d || (d->isSit && d != own)) continue;
            const Vec3 seat = SeatOf(d);
            if (Vec3::Distance(him, seat) <= Vec3::Distance(spot, seat) + kReach) continue;
            if (const float w = WalkTime(spot, seat); w < back) {
                back = w;
                chair = d;
            }
        }
        if (!chair || back > kChairWalk) continue;
        const Vec3 seat = SeatOf(chair);
        const float route = std::min(BossRouteTo(spot), BossRouteTo(seat));
        const float spare = (route - kReach) / std::max(BossSpeed(), 0.1f) - 0.4f - margin;
        // The way there comes in from the outside; sitting takes a moment.
        const float walks = WalkTime(here, spot) + 0.25f + back + 0.5f;
        const int blows = std::min(BlowsLeft(*n, plan.fromLeft), static_cast<int>((spare - walks) / kBlow));
        if (blows < 1) continue;
        const float rate = static_cast<float>(n->salary) * static_cast<float>(blows) /
                           static_cast<float>(n->stunHP) / (walks + kBlow * static_cast<float>(blows));
        if (rate > bestRate) {
            bestRate = rate;
            best = {plan, chair, blows};
        }
    }
    return best;
}

engine::Routine StagePlayer::StrikeInstalment(Instalment part) {
    engine::Ref<NpcFSM> n(part.plan.npc);
    engine::Ref<DeskFSM> chair(part.chair);
    const int sign = part.plan.fromLeft ? 1 : -1;
    const int goal = part.plan.npc->hp + sign * part.blows;
    auto enough = [n, sign, goal] {
        return !n || n->state == NpcFSM::State::Stun || sign * (n->hp - goal) >= 0;
    };
    auto abort = [this, enough] { return StageEnded() || Danger() || enough(); };
    bool stunned = false;
    co_await StrikeUntilStunned(n.Get(), part.plan.fromLeft, 6, abort, &stunned);
    if (stunned || StageEnded()) co_return;
    // Into the chair unless he came too near meanwhile (then the nearest safe one).
    if (!Danger() && chair && !chair->isSit) {
        bool sat = false;
        co_await SitAt(chair.Get(), 3, {}, &sat);
        if (sat) co_return;
    }
    co_await SitNearby();
}

engine::Routine StagePlayer::Strike(Plan plan) {
    auto abort = [this] { return StageEnded() || (style == Style::Careful && Danger()); };
    bool stunned = false;
    co_await StrikeUntilStunned(plan.npc, plan.fromLeft, 6, abort, &stunned);
}

}  // namespace game
