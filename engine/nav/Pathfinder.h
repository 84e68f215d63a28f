#pragma once
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/nav/WaypointGraph.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// Host of the navigation graphs of a scene. The first one created becomes `active()`, which agents
// search on; without one, active() falls back to the first Pathfinder found in the scene. Every graph
// is scanned on OnCreate and again on each Scan().
class Pathfinder : public Component {
public:
    std::vector<WaypointGraph> graphs;

    static Pathfinder* active();

    // The first graph, added if there is none. Adding graphs later invalidates the reference.
    WaypointGraph& waypointGraph();
    void Scan();

    // A path on the graph whose nearest node is nearest `from` (the first such graph on a tie):
    // node positions, then `to` itself. Empty when no graph has nodes or `to` cannot be reached.
    std::vector<Vec3> FindPath(const Vec3& from, const Vec3& to);
    // The same into a caller's buffer, which keeps its capacity.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& out);

    void OnCreate() override;
    void OnDestroy() override;

private:
    static Ref<Pathfinder> active_;
};

}  // namespace engine
