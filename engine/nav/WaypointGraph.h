#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Transform;

// Navigation nodes taken from a scene object: each active child of `root` is a node at its world
// position (with `recursive`, every active descendant, depth first in child order). Two nodes are
// linked when they lie within `maxDistance` of each other (0 or less links every pair); a link costs
// its length. Scan takes a snapshot: moving, adding or removing the objects afterwards changes nothing
// until the next Scan. Node numbers follow the scan order and break ties between equal paths.
class WaypointGraph {
public:
    Ref<Transform> root;
    float maxDistance = 0;
    bool recursive = false;

    void SetRoot(Transform* r) { root = r; }
    void Scan();
    void Clear();

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    const Vec3& nodePosition(int node) const { return nodes_[static_cast<size_t>(node)]; }
    std::span<const int> Neighbours(int node) const;
    // -1 when the graph has no nodes.
    int NearestNode(const Vec3& position) const;

    // A* (straight-line heuristic) from the node nearest `from` to the node nearest `to`. `out` becomes
    // the node positions along the way followed by `to` itself (unless it sits on the last node);
    // it is left empty, and false returned, when there are no nodes or no route.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& out);
    // The same between two nodes, as node numbers from start to goal.
    bool FindNodePath(int start, int goal, std::vector<int>& out);

private:
    struct OpenEntry {
        float f;
        int node;
    };
    void Collect(const Transform& parent);

    std::vector<Vec3> nodes_;
    std::vector<int> linkStart_;  // node i links to links_[linkStart_[i] .. linkStart_[i + 1])
    std::vector<int> links_;
    std::vector<float> linkCost_;

    // Search state, kept between searches so a steady search allocates nothing.
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<uint32_t> seen_;    // search number in which g_ and parent_ were set
    std::vector<uint32_t> closed_;  // search number in which the node was expanded
    std::vector<OpenEntry> open_;
    std::vector<int> nodePath_;
    uint32_t search_ = 0;
};

}  // namespace engine
