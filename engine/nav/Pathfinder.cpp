/*
 * Holds a scene's waypoint graphs, keeps track of the active Pathfinder and passes each path
 * request to one graph.
 */
#include "engine/nav/Pathfinder.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Ref<Pathfinder> Pathfinder::active_;

Pathfinder* Pathfinder::active() {
    // A missing or destroyed instance triggers a new scene search, repeated on each call while
    // none is found.
    if (Pathfinder* p = active_.Get(); p && !p->destroyed()) return p;
    active_ = FindFirst<Pathfinder>();
    return active_.Get();
}

WaypointGraph& Pathfinder::waypointGraph() {
    if (graphs.empty()) graphs.emplace_back();
    return graphs.front();
}

void Pathfinder::Scan() {
    for (auto& g : graphs) g.Scan();
}

std::vector<Vec3> Pathfinder::FindPath(const Vec3& from, const Vec3& to) {
    std::vector<Vec3> out;
    FindPath(from, to, out);
    return out;
}

// Only the distance to `from` picks the graph. If that graph cannot reach `to`, the search fails
// without trying the others.
bool Pathfinder::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& out) {
    WaypointGraph* best = nullptr;
    float bestSqr = 0;
    for (auto& g : graphs) {
        int node = g.NearestNode(from);
        if (node < 0) continue;
        float sqr = (g.nodePosition(node) - from).sqrMagnitude();
        if (!best || sqr < bestSqr) {
            best = &g;
            bestSqr = sqr;
        }
    }
    if (!best) {
        out.clear();
        return false;
    }
    return best->FindPath(from, to, out);
}

// A later Pathfinder does not displace a live active one. Waypoints moved or added after this need
// another Scan().
void Pathfinder::OnCreate() {
    if (!active_ || active_->destroyed()) active_ = this;
    Scan();
}

void Pathfinder::OnDestroy() {
    if (active_.Get() == this) active_.Reset();
}

DESKRAID_STRUCT(WaypointGraph, DESKRAID_FIELD(root), DESKRAID_FIELD(maxDistance), DESKRAID_FIELD(recursive))

DESKRAID_COMPONENT(Pathfinder, Component, DESKRAID_FIELD(graphs))

}  // namespace engine
