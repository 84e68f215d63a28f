// Every stage played whole, headless, with the boss, by two scripted players under several seeds: a
// careful one who gets up only when some coworker can be reached and stunned before the boss (walking the
// aisles) gets within reach, takes the one that pays most for the time, and sits at the nearest free chair
// away from the boss when he comes near or grows angry; when no one can be stunned in one go (the deputies
// and chiefs of the late stages), he lands a blow or two on a coworker beside a free chair and sits there
// before the boss is near, and comes back for more; and a careless one who stands and strikes the
// nearest coworker without minding him. The careful one must clear every stage, the
// careless one must fail most runs of every stage that has a boss, and every run must end in a result
// window with nothing logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/nav/AIPath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/STAGEDATA.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace scenario {
namespace {

using engine::Vec3;
using game::eReview;
using game::eUIWindowType;
using game::NpcFSM;
using PlayerState = game::PlayerFSM::State;

constexpr int kEventStage = 1001;
constexpr uint64_t kSeeds[] = {11, 2024, 777001};

// The review a player has on reaching a stage after clearing every earlier one: the stages with a
// review raise before it, counted up from F. The event stage is reached from stage 3, after which the
// profile is at stage 4.
int ProfileStageFor(int stage) {
    return stage == kEventStage ? 4 : stage;
}

eReview ReviewFor(int stage) {
    int raised = 0;
    for (int s = 1; s < ProfileStageFor(stage); ++s)
        if (const game::StageData* record = game::STAGEDATA::GetData(s); record && record->IsReview) ++raised;
    return static_cast<eReview>(std::min(raised, static_cast<int>(eReview::S)));
}

enum class Style { Careful, Careless };

struct Outcome {
    bool ended = false;  // a result window is shown
    eUIWindowType shown = eUIWindowType::UIClear;
    int64_t salary = 0;
    int64_t qualify = 0;
    int caught = 0;
    bool boss = false;  // the stage has one
    std::vector<std::string> problems;
    bool cleared() const { return ended && shown != eUIWindowType::UIGameOver && salary >= qualify; }
};

// Plays one stage to its result window.
class ScriptedRun {
public:
    ScriptedRun(int stage, uint64_t seed, Style style) : h(seed), stage_(stage), style_(style) {}

    Outcome Play() {
        h.StartGame([&](game::UserInfo& info) {
            info.StageID = ProfileStageFor(stage_);
            info.Review = ReviewFor(stage_);
        });
        if (stage_ == kEventStage) {
            // The event stage is played on the scene load after the event was completed.
            game::User::INSTANCE()->EventType = game::eEventType::Revenge;
            h.StartGame([&](game::UserInfo& info) { info.StageID = ProfileStageFor(stage_); });
        }
        Outcome out;
        game::GameManager* gm = h.Manager();
        if (!gm || !h.Player() || !h.StartCountDown()) {
            out.problems = h.Problems();
            out.problems.push_back("the stage did not start");
            return out;
        }
        out.qualify = gm->stage->Info.Qualify;
        coworkers_ = h.Coworkers();
        desks_ = h.Desks();
        boss_ = h.Boss();
        out.boss = boss_ != nullptr;

        // A few restarts stop the clock for 2 s each.
        const float end = engine::Time::time() + gm->TimeLimit + 20;
        while (!Ended() && engine::Time::time() < end) {
            Act();
        }
        h.ReleaseAllKeys();
        for (eUIWindowType t : {eUIWindowType::UIGameOver, eUIWindowType::UIAllClear, eUIWindowType::UIClear})
            if (h.IsShown(t)) {
                out.shown = t;
                out.ended = true;
            }
        out.salary = h.Player()->GetSalary();
        out.caught = h.SoundCount("EndCaptured") + h.SoundCount("EndThrow");
        out.problems = h.Problems();
        return out;
    }

private:
    bool Ended() const {
        return h.IsShown(eUIWindowType::UIClear) || h.IsShown(eUIWindowType::UIAllClear) ||
               h.IsShown(eUIWindowType::UIGameOver);
    }

    // One decision, then at least one frame.
    void Act() {
        const float before = engine::Time::time();
        game::PlayerFSM* p = h.Player();
        const PlayerState s = p->state;
        if (style_ == Style::Careless) {
            // Up at once, and the nearest coworker, wherever the boss is.
            if (s == PlayerState::Sitdown)
                h.PressAttack();
            else if (s == PlayerState::Idle || s == PlayerState::Run)
                if (const Plan plan = LeastRisky(); plan.npc) Strike(plan);
        } else if (s == PlayerState::Sitdown) {
            // A little more to spare than he needs once up, so he does not bob up and down.
            if (BestTarget(kSeatedMargin).npc || BestInstalment(kSeatedMargin).plan.npc) {
                h.PressAttack();
            } else if (BossSettled()) {
                // A chair beside his post, where no one is ever in reach: waiting longer wins nothing,
                // so off to the nearest coworker, then the nearest safe chair.
                h.PressAttack();
                bold_ = true;
            }
        } else if (bold_ && (s == PlayerState::Idle || s == PlayerState::Run)) {
            bold_ = false;
            // Away from his post first: the strike is not given up when he comes.
            if (const Plan plan = LeastRisky(); plan.npc)
                h.StrikeUntilStunned(plan.npc, plan.fromLeft, 6, [this] { return Ended(); });
        } else if (s == PlayerState::Idle || s == PlayerState::Run) {
            const bool danger = Danger();
            const Plan plan = danger ? Plan{} : BestTarget();
            const Instalment part = danger || plan.npc ? Instalment{} : BestInstalment();
            if (plan.npc)
                Strike(plan);
            else if (part.plan.npc)
                StrikeInstalment(part);
            else
                SitNearby();
        }
        if (engine::Time::time() == before) h.Step();
    }

    // ---- what the careful player watches

    // How close the boss may come before the player must be in a chair: his reach and a step.
    static constexpr float kReach = 1.8f;
    // One blow: the swing and the strike window.
    static constexpr float kBlow = 0.75f;
    static constexpr float kSeatedMargin = 0.5f;

    float BossSpeed() const { return boss_ && boss_->aiPath ? boss_->aiPath->maxSpeed : 0; }

    Vec3 Here() const { return h.Player()->transform()->position(); }

    static float WalkTime(const Vec3& from, const Vec3& to) {
        // One axis after the other at the walking speed, through the desks.
        return (std::fabs(to.x - from.x) + std::fabs(to.y - from.y)) / 3.5f;
    }

    // How far the boss has to walk to `at`: along the aisles, one axis after the other (a step up the
    // tilted floor is also a step away from the camera). From where he is, or from the stunned coworker
    // he is heading for when that is nearer (the player sees him go there).
    // Not quite all of it: a few links of his graph cut across between aisles.
    static float Route(const Vec3& from, const Vec3& to) {
        const float alongAisles = std::fabs(to.x - from.x) + std::sqrt(2.0f) * std::fabs(to.y - from.y);
        return std::max(Vec3::Distance(from, to), 0.85f * alongAisles);
    }

    float BossRouteTo(const Vec3& at) const {
        if (!boss_) return std::numeric_limits<float>::infinity();
        float d = Route(boss_->transform()->position(), at);
        if (boss_->aiPath && boss_->aiPath->target && boss_->aiPath->target.Get() != boss_->startTr.Get() &&
            boss_->aiPath->target.Get() != boss_->playerTr.Get())
            d = std::min(d, Route(boss_->aiPath->target->position(), at));
        return d;
    }

    // The nearest free chair that does not lie toward the boss (a highlighted desk of the revenge event
    // is worth a short detour), and the walk to it.
    game::DeskFSM* NearestFreeDesk(float* walk) const {
        const Vec3 here = Here();
        game::DeskFSM* best = nullptr;
        float bestRank = std::numeric_limits<float>::infinity();
        for (game::DeskFSM* d : desks_) {
            if (d->isSit) continue;
            const Vec3 seat = ScenarioHarness::SeatOf(d);
            if (boss_ && Vec3::Distance(boss_->transform()->position(), seat) < Vec3::Distance(here, seat))
                continue;
            const float rank = WalkTime(here, seat) - (d->isEventDesk ? 0.5f : 0.0f);
            if (rank < bestRank) {
                bestRank = rank;
                best = d;
            }
        }
        if (walk)
            *walk =
                best ? WalkTime(here, ScenarioHarness::SeatOf(best)) : std::numeric_limits<float>::infinity();
        return best;
    }

    // The boss has stood at his post for a while, so a seated player waits for nothing.
    bool BossSettled() {
        const bool idle = boss_ && boss_->state == game::EnemyFSM::State::Idle;
        if (!idle)
            idleSince_ = -1;
        else if (idleSince_ < 0)
            idleSince_ = engine::Time::time();
        return idle && engine::Time::time() - idleSince_ > kSettled;
    }
    static constexpr float kSettled = 8.0f;
    float idleSince_ = -1;
    bool bold_ = false;

    bool Angry() const { return boss_ && engine::GameObject::Find(game::EnemyFSM::AngryEffectName); }

    static constexpr float kKnockBack = 0.6f;

    bool MayBeHitBack() const {
        const Vec3 here = Here();
        for (const NpcFSM* n : coworkers_)
            if (n->state == NpcFSM::State::Damage &&
                Vec3::Distance(here, n->transform()->position()) <= kReach)
                return true;
        return false;
    }

    // Standing: the boss is about to throw, or will be within reach before a chair can be taken.
    bool Danger() const {
        if (!boss_) return false;
        if (Angry()) return true;
        float walk = 0;
        const float route = Route(boss_->transform()->position(), Here());
        if (!NearestFreeDesk(&walk)) return route < kReach + 1;
        // A struck coworker within reach may hit back, which costs a knock-back before the walk.
        if (MayBeHitBack()) walk += kKnockBack;
        return route < kReach + BossSpeed() * (walk + 0.3f);
    }

    // Seated, once the boss's walk home and the way to the next coworker leave time to spare (sitting
    // down turns the boss away), then up again.
    void SitNearby() {
        for (int tries = 0; tries < 3; ++tries) {
            game::DeskFSM* desk = NearestFreeDesk(nullptr);
            if (!desk) break;
            if (h.SitAt(desk, 3)) return;
        }
        // No chair to be had: away from him for a moment, through the rows where he cannot follow.
        const Vec3 here = Here();
        const Vec3 him = boss_ ? boss_->transform()->position() : here;
        const float y = std::clamp(here.y + (here.y >= him.y ? 1.5f : -1.5f), 0.8f, 11.2f);
        const float x = std::clamp(here.x + (here.x >= him.x ? 1.5f : -1.5f), 0.8f, 19.2f);
        h.WalkTo(std::fabs(y - here.y) > 0.5f ? here.x : x, y, 0.1f, 0.5f);
    }

    // ---- striking

    struct Plan {
        NpcFSM* npc = nullptr;
        bool fromLeft = true;
    };

    static bool Available(const NpcFSM* n) {
        return n->state == NpcFSM::State::Sitdown || n->state == NpcFSM::State::Damage;
    }

    // Strikes from one side add up: keep to the side already struck from.
    Plan PlanFor(NpcFSM* n) const {
        const Vec3 at = n->transform()->position();
        const bool fromLeft = n->hp != 0 ? n->hp > 0 : Here().x < at.x;
        return {n, fromLeft};
    }

    // The coworker with the most time to spare before the boss could be within reach of him.
    Plan LeastRisky() const {
        const Vec3 here = Here();
        Plan best;
        float bestSpare = -std::numeric_limits<float>::infinity();
        for (NpcFSM* n : coworkers_) {
            if (!Available(n)) continue;
            const Plan plan = PlanFor(n);
            const Vec3 at = n->transform()->position();
            const Vec3 spot{at.x + (plan.fromLeft ? -1.1f : 1.1f), at.y, at.z};
            const int done = plan.fromLeft ? n->hp : -n->hp;
            const float need =
                WalkTime(here, spot) + kBlow * static_cast<float>(std::max(1, n->stunHP - done));
            const float spare = (BossRouteTo(spot) - kReach) / std::max(BossSpeed(), 0.1f) - need;
            if (spare > bestSpare) {
                bestSpare = spare;
                best = plan;
            }
        }
        return best;
    }

    Plan NearestTarget() const {
        const Vec3 here = Here();
        Plan best;
        float bestTime = std::numeric_limits<float>::infinity();
        for (NpcFSM* n : coworkers_) {
            if (!Available(n)) continue;
            const float t = WalkTime(here, n->transform()->position());
            if (t < bestTime) {
                bestTime = t;
                best = PlanFor(n);
            }
        }
        return best;
    }

    // The careful choice: of the coworkers who can be walked to and stunned before the boss gets within
    // reach of the spot (his way round the desks is longer than a straight line, which is spare time),
    // the one that pays most for the time.
    Plan BestTarget(float margin = 0) const {
        const Vec3 here = Here();
        Plan best;
        float bestRate = 0;
        for (NpcFSM* n : coworkers_) {
            if (!Available(n)) continue;
            const Plan plan = PlanFor(n);
            const Vec3 at = n->transform()->position();
            const Vec3 spot{at.x + (plan.fromLeft ? -1.1f : 1.1f), at.y, at.z};
            const int done = plan.fromLeft ? n->hp : -n->hp;
            const float need =
                WalkTime(here, spot) + kBlow * static_cast<float>(std::max(1, n->stunHP - done));
            if (boss_) {
                const float spare =
                    (BossRouteTo(spot) - kReach) / std::max(BossSpeed(), 0.1f) - 0.4f - margin;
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
    // toward the boss, and into that chair before he is within reach. A coworker keeps his balance while
    // he calms down, so the blows add up over several trips.
    struct Instalment {
        Plan plan;
        game::DeskFSM* chair = nullptr;
        int blows = 0;
    };

    // The longest walk from the coworker to the chair: the next desk along the row.
    static constexpr float kChairWalk = 1.1f;

    Instalment BestInstalment(float margin = 0) const {
        Instalment best;
        if (!boss_) return best;
        const Vec3 here = Here();
        const Vec3 him = boss_->transform()->position();
        // The chair he sits in is free once he is up.
        const game::PlayerFSM* p = h.Player();
        const game::DeskFSM* own = p->state == PlayerState::Sitdown ? p->desk.Get() : nullptr;
        float bestRate = 0;
        for (NpcFSM* n : coworkers_) {
            if (!Available(n)) continue;
            const Plan plan = PlanFor(n);
            const Vec3 at = n->transform()->position();
            const Vec3 spot{at.x + (plan.fromLeft ? -1.1f : 1.1f), at.y, at.z};
            // The nearest free chair to the spot that is farther from him than from the spot.
            game::DeskFSM* chair = nullptr;
            float back = std::numeric_limits<float>::infinity();
            for (game::DeskFSM* d : desks_) {
                if (d->isSit && d != own) continue;
                const Vec3 seat = ScenarioHarness::SeatOf(d);
                if (Vec3::Distance(him, seat) <= Vec3::Distance(spot, seat) + kReach) continue;
                if (const float w = WalkTime(spot, seat); w < back) {
                    back = w;
                    chair = d;
                }
            }
            if (!chair || back > kChairWalk) continue;
            const Vec3 seat = ScenarioHarness::SeatOf(chair);
            const float route = std::min(BossRouteTo(spot), BossRouteTo(seat));
            const float spare = (route - kReach) / std::max(BossSpeed(), 0.1f) - 0.4f - margin;
            // The way there comes in from the outside; sitting takes a moment.
            const float walks = WalkTime(here, spot) + 0.25f + back + 0.5f;
            const int done = plan.fromLeft ? n->hp : -n->hp;
            const int left = std::max(1, n->stunHP - done);
            const int blows = std::min(left, static_cast<int>((spare - walks) / kBlow));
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

    void StrikeInstalment(const Instalment& part) {
        NpcFSM* n = part.plan.npc;
        const int sign = part.plan.fromLeft ? 1 : -1;
        const int goal = n->hp + sign * part.blows;
        auto enough = [&] { return n->state == NpcFSM::State::Stun || sign * (n->hp - goal) >= 0; };
        auto abort = [&] { return Ended() || Danger() || enough(); };
        if (h.StrikeUntilStunned(n, part.plan.fromLeft, 6, abort) || Ended()) return;
        // Into the chair unless he came too near meanwhile (then the nearest safe one).
        if (!Danger() && !part.chair->isSit && h.SitAt(part.chair, 3)) return;
        SitNearby();
    }

    void Strike(const Plan& plan) {
        auto abort = [this] { return Ended() || (style_ == Style::Careful && Danger()); };
        h.StrikeUntilStunned(plan.npc, plan.fromLeft, 6, abort);
    }

    mutable ScenarioHarness h;
    int stage_;
    Style style_;
    std::vector<NpcFSM*> coworkers_;
    std::vector<game::DeskFSM*> desks_;
    game::EnemyFSM* boss_ = nullptr;
};

std::string Describe(const Outcome& o) {
    const char* shown = !o.ended                               ? "no result"
                        : o.shown == eUIWindowType::UIClear    ? "UIClear"
                        : o.shown == eUIWindowType::UIAllClear ? "UIAllClear"
                                                               : "UIGameOver";
    char text[160];
    std::snprintf(text, sizeof text, "%s, salary %lld of %lld, caught %d", shown,
                  static_cast<long long>(o.salary), static_cast<long long>(o.qualify), o.caught);
    return text;
}

// A run is played once and kept, so that both tests judge the same careful runs without playing them twice.
Outcome PlayAndReport(int stage, uint64_t seed, Style style) {
    static std::map<std::tuple<int, uint64_t, Style>, Outcome> played;
    const auto key = std::make_tuple(stage, seed, style);
    if (const auto it = played.find(key); it != played.end()) return it->second;
    ScriptedRun run(stage, seed, style);
    const Outcome o = played.emplace(key, run.Play()).first->second;
    std::printf("stage %d seed %llu %s: %s\n", stage, static_cast<unsigned long long>(seed),
                style == Style::Careful ? "careful" : "careless", Describe(o).c_str());
    return o;
}

class BalanceRunTest : public ::testing::TestWithParam<int> {};

// Both scripts, every seed: each run ends in a result window with nothing logged, and the careless
// player fails most runs of a stage with a boss.
TEST_P(BalanceRunTest, EveryRunEndsInAResultWindowAndTheCarelessPlayerFails) {
    const int stage = GetParam();
    int carelessCleared = 0;
    bool boss = false;
    for (uint64_t seed : kSeeds) {
        for (Style style : {Style::Careful, Style::Careless}) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << (style == Style::Careful ? " careful" : " careless"));
            const Outcome o = PlayAndReport(stage, seed, style);
            EXPECT_TRUE(o.ended) << Describe(o);
            for (const std::string& line : o.problems) ADD_FAILURE() << "logged: " << line;
            if (style == Style::Careless && o.cleared()) ++carelessCleared;
            boss = boss || o.boss;
        }
    }
    // Without a boss (stage 1) there is nothing to be careless about.
    EXPECT_EQ(boss, stage != 1);
    if (boss) {
        EXPECT_LT(carelessCleared * 2, static_cast<int>(std::size(kSeeds)));
    }
}

// The careful script clears every stage on every seed.
TEST_P(BalanceRunTest, TheCarefulPlayerClears) {
    const int stage = GetParam();
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Outcome o = PlayAndReport(stage, seed, Style::Careful);
        EXPECT_TRUE(o.cleared()) << Describe(o);
        const eUIWindowType expected =
            ProfileStageFor(stage) == 11 ? eUIWindowType::UIAllClear : eUIWindowType::UIClear;
        EXPECT_EQ(o.shown, expected) << Describe(o);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, BalanceRunTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kEventStage),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace scenario
