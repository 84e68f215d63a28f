#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Transform;

// Walks its object along a path on the active Pathfinder towards `target`. It does nothing by itself:
// the owner calls MoveStep once per frame with the frame's time.
//
// - Planning (with canPlan): when there is no path for the current target yet, every replanInterval
//   seconds, and as soon as the target has moved more than replanDistance from where the path was
//   planned to. A failed search is retried at the next interval.
// - The path's last point follows the target live, so small target moves need no new search and the
//   agent never walks past where the target stands. A new path that starts at a node behind the agent
//   (it is already on its way to the second point) skips that node.
// - Moving (with canMove): maxSpeed * dt along the path, the transform set directly (a
//   CapsuleMover on the object is bypassed), turning about the world y axis towards the
//   direction of travel at rotationSpeed degrees per second. It stops once the rest of the path is
//   within arriveDistance.
// - Without a target the path is dropped and the agent stands still.
class PathFollower : public Component {
public:
    Ref<Transform> target;
    float maxSpeed = 1;
    bool canMove = true;
    bool canPlan = true;
    float replanInterval = 0.5f;
    float replanDistance = 0.5f;
    float arriveDistance = 0.2f;
    float rotationSpeed = 720;

    void MoveStep(float dt);
    // Plans to the target now; false when there is no target, no Pathfinder or no route.
    bool PlanPath();
    // Moves the object and drops the path, so the next step plans afresh.
    void Teleport(const Vec3& position);

    bool hasPath() const { return hasPath_; }
    // The planned points; the agent is heading for path()[pathIndex()].
    const std::vector<Vec3>& path() const { return path_; }
    size_t pathIndex() const { return next_; }
    bool reachedEnd() const;
    // Along the rest of the path; infinite without a path.
    float distanceLeft() const;
    // Of the last movement step.
    const Vec3& velocity() const { return velocity_; }

private:
    void DropPath();
    float Remaining(const Vec3& from) const;
    void TurnTowards(const Vec3& direction, float dt);

    std::vector<Vec3> path_;
    size_t next_ = 0;
    bool hasPath_ = false;
    Ref<Transform> plannedFor_;
    Vec3 plannedGoal_;
    float sinceSearch_ = 0;
    Vec3 velocity_;
    bool warnedNoPathfinder_ = false;
};

}  // namespace engine
