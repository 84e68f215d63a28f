#pragma once
#include <vector>

#include "engine/core/Vec3.h"

namespace engine {

class Collider;
class Body;

// The physics world: moves rigid bodies and finds trigger contacts, one fixed step at a time.
//
// A trigger pair is two overlapping colliders, at least one of them a trigger, of which at least one
// side has a body (a Body or CapsuleMover on the collider's object or a parent; two
// colliders of the same body never pair). Each fixed step, Simulate moves the non-kinematic bodies,
// finds this step's overlapping pairs and compares them with the last step's:
//   OnOverlapBegin  on the step a pair starts,
//   OnOverlapStay   on every later step it continues (not on the step it started),
//   OnOverlapEnd   once, on the step it ends.
// Within a step all exits come first, then all enters, then all stays; each group in the order of the
// pairs' collider ids (creation order), so a run is repeatable. An event goes to every enabled
// component of the collider's object and, if it is another object, of its body's object (the body
// found when the pair was last seen); each side receives the other side's collider, the side of the
// older collider first.
//
// A collider that leaves the world while touching (disabled, its object deactivated or destroyed)
// ends its pairs at that moment: OnOverlapEnd is delivered right away, while the leaving collider is
// still valid, and the pairs are dropped. Components that are disabled, inactive or on an object that
// Destroy was called on receive nothing. Re-enabled, the collider enters again at the next step.
//
// Callbacks may destroy, disable, enable or move anything. Changes to the world take effect at once
// (a disabled collider gets no further events this step); moves are seen at the next step.
// The broadphase sorts bounds along x and sweeps; a collider that did not move keeps its shape from
// the last step, and a steady step allocates nothing.
class Physics {
public:
    static void Simulate(float dt);
    // Forgets every pair without events, and restores the default gravity. For tests and shutdown.
    static void Reset();

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    // Colliders in the world now, in no particular order.
    static const std::vector<Collider*>& colliders();

private:
    friend class Collider;
    friend class Body;
    static void Add(Collider* c);
    // notify: deliver OnOverlapEnd for the pairs the collider leaves.
    static void Remove(Collider* c, bool notify);
    static void Add(Body* b);
    static void Remove(Body* b);
};

}  // namespace engine
