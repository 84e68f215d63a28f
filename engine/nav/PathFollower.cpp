/*
 * Keeps a path to a target and walks the object along it. MoveStep drives everything: it decides
 * whether to search again, pins the path's end to the target, then spends the frame's distance leg
 * by leg and turns the object. While hasPath_ is set, path_ is not empty and next_ is a valid
 * index into it, which the distance and movement code relies on without checking.
 */
#include "engine/nav/PathFollower.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/ScalarMath.h"
#include "engine/nav/Pathfinder.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

// Resetting plannedFor_ makes the next MoveStep with canPlan see a new target and search at once
// instead of waiting for the interval.
void PathFollower::DropPath() {
    path_.clear();
    next_ = 0;
    hasPath_ = false;
    plannedFor_.Reset();
}

bool PathFollower::PlanPath() {
    Transform* t = target.Get();
    if (!t) {
        DropPath();
        return false;
    }
    const Vec3 from = transform()->position();
    const Vec3 goal = t->position();
    // Recorded before the search, so a failure also counts as an attempt: MoveStep then waits for
    // the interval or a target move rather than searching each frame.
    plannedFor_ = t;
    plannedGoal_ = goal;
    sinceSearch_ = 0;
    next_ = 0;
    Pathfinder* finder = Pathfinder::active();
    if (!finder) {
        if (!warnedNoPathfinder_)
            Log::Warning("PathFollower on '{}': the scene has no Pathfinder, the agent cannot plan",
                         entity()->name);
        warnedNoPathfinder_ = true;
        path_.clear();
        hasPath_ = false;
        return false;
    }
    // If path_[0] is at x = 0, path_[1] at x = 4 and the agent at x = 1, the dot product below is
    // 1 * 4 > 0, so the agent heads straight for the second point.
    hasPath_ = finder->FindPath(from, goal, path_);
    // Planned from the node nearest the agent, which may lie behind it on the first leg.
    if (hasPath_ && path_.size() >= 2 && Vec3::Dot(from - path_[0], path_[1] - path_[0]) > 0) next_ = 1;
    return hasPath_;
}

void PathFollower::Teleport(const Vec3& position) {
    transform()->SetPosition(position);
    DropPath();
    velocity_ = Vec3::zero();
}

float PathFollower::Remaining(const Vec3& from) const {
    if (!hasPath_) return std::numeric_limits<float>::infinity();
    float sum = Vec3::Distance(from, path_[next_]);
    for (size_t i = next_ + 1; i < path_.size(); ++i) sum += Vec3::Distance(path_[i - 1], path_[i]);
    return sum;
}

float PathFollower::distanceLeft() const {
    return Remaining(transform()->position());
}

bool PathFollower::reachedEnd() const {
    return hasPath_ && distanceLeft() <= arriveDistance;
}

void PathFollower::TurnTowards(const Vec3& direction, float dt) {
    if (direction.x * direction.x + direction.z * direction.z < 1e-8f) return;
    Transform* self = transform();
    const Quat rot = self->rotation();
    const Vec3 f = rot * Vec3::forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return;  // facing straight up or down: no yaw to speak of
    float current = std::atan2(f.x, f.z) * math::RadToDeg;
    float wanted = std::atan2(direction.x, direction.z) * math::RadToDeg;
    // Takes the short way round: from 170 to -170 degrees the difference of -340 becomes 20.
    float delta = std::remainder(wanted - current, 360.0f);
    float maxTurn = rotationSpeed * dt;
    if (std::fabs(delta) > maxTurn) delta = delta > 0 ? maxTurn : -maxTurn;
    if (std::fabs(delta) < 1e-4f) return;
    // A world-space yaw keeps whatever tilt the object has.
    self->SetRotation(Quat::Yaw(delta) * rot);
}

void PathFollower::MoveStep(float dt) {
    velocity_ = Vec3::zero();
    Transform* t = target.Get();
    if (!t) {
        if (hasPath_ || plannedFor_) DropPath();
        return;
    }
    if (canPlan) {
        sinceSearch_ += dt;
        const Vec3 goal = t->position();
        // A failed search leaves plannedFor_ set, so retries for the same unmoved target come from
        // the timer.
        if (!plannedFor_.SameAs(Ref<Transform>(t)) || sinceSearch_ >= replanInterval ||
            (goal - plannedGoal_).sqrMagnitude() > replanDistance * replanDistance)
            PlanPath();
    }
    if (!hasPath_) return;
    // With canPlan off, a newly assigned target must not drag the end of a path planned for
    // another one.
    if (plannedFor_.Get() == t) path_.back() = t->position();

    Transform* self = transform();
    const Vec3 start = self->position();
    // velocity_ was zeroed above, so standing still reports zero; refusing dt <= 0 also protects
    // the division by dt below.
    if (!canMove || dt <= 0 || Remaining(start) <= arriveDistance) return;

    Vec3 pos = start;
    Vec3 heading;
    float step = maxSpeed * dt;
    // Distance left over at a corner carries into the next leg: a step of 1 with the corner 0.3
    // away goes 0.7 beyond it.
    while (step > 0) {
        const Vec3 d = path_[next_] - pos;
        const float len = d.magnitude();
        // A leg of almost no length keeps the previous heading, avoiding a division by zero.
        if (len > 1e-6f) heading = d / len;
        if (len > step) {
            pos += heading * step;
            break;
        }
        pos = path_[next_];
        step -= len;
        if (next_ + 1 >= path_.size()) break;  // at the end: never past it
        ++next_;
    }
    self->SetPosition(pos);
    velocity_ = (pos - start) / dt;
    TurnTowards(heading, dt);
}

DESKRAID_COMPONENT(PathFollower, Component, DESKRAID_FIELD(target), DESKRAID_FIELD(maxSpeed),
                   DESKRAID_FIELD(canMove), DESKRAID_FIELD(canPlan), DESKRAID_FIELD(replanInterval),
                   DESKRAID_FIELD(replanDistance), DESKRAID_FIELD(arriveDistance),
                   DESKRAID_FIELD(rotationSpeed))

}  // namespace engine
