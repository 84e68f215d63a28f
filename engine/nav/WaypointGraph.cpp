/*
 * Builds a graph from the transforms below a root and finds shortest routes on it with A*. Scan
 * copies positions and links into flat arrays, so later scene changes are not seen until it runs
 * again. FindPath snaps both ends to their nearest nodes, searches between node numbers and turns
 * the result back into positions. Searches share the scratch arrays sized by Scan, so two must not
 * run on one graph at the same time.
 */
#include "engine/nav/WaypointGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

// linkStart_ keeps one more entry than there are nodes, hence a single 0 for an empty graph.
void WaypointGraph::Clear() {
    nodes_.clear();
    linkStart_.assign(1, 0);
    links_.clear();
    linkCost_.clear();
}

// Nodes are numbered parent before children; the root itself is not one. An inactive child is
// skipped with everything below it.
void WaypointGraph::Collect(const Transform& parent) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const Transform* child = parent.GetChild(i);
        if (!child->entity()->IsActiveInTree()) continue;
        nodes_.push_back(child->position());
        if (recursive) Collect(*child);
    }
}

void WaypointGraph::Scan() {
    Clear();
    if (const Transform* r = root.Get()) Collect(*r);
    const size_t n = nodes_.size();
    const float maxSqr = maxDistance * maxDistance;
    // Node i's links occupy links_ from linkStart_[i] up to linkStart_[i + 1]. For three nodes in
    // a row with only neighbours in range, links_ is 1, 0, 2, 1 and linkStart_ is 0, 1, 3, 4.
    linkStart_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        linkStart_[i] = static_cast<int>(links_.size());
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            float sqr = (nodes_[i] - nodes_[j]).sqrMagnitude();
            // A maxDistance of zero or less means no limit: every node links to every other.
            if (maxDistance > 0 && sqr > maxSqr) continue;
            links_.push_back(static_cast<int>(j));
            linkCost_.push_back(std::sqrt(sqr));
        }
    }
    linkStart_[n] = static_cast<int>(links_.size());
    g_.assign(n, 0);
    parent_.assign(n, -1);
    seen_.assign(n, 0);
    closed_.assign(n, 0);
    search_ = 0;
}

// The node number is not checked, and the span is valid only until the next Scan or Clear.
std::span<const int> WaypointGraph::Neighbours(int node) const {
    auto b = static_cast<size_t>(linkStart_[static_cast<size_t>(node)]);
    auto e = static_cast<size_t>(linkStart_[static_cast<size_t>(node) + 1]);
    return std::span<const int>(links_).subspan(b, e - b);
}

// Returns -1 without nodes; on a tie the lower number wins.
int WaypointGraph::NearestNode(const Vec3& position) const {
    int best = -1;
    float bestSqr = 0;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        float sqr = (nodes_[i] - position).sqrMagnitude();
        if (best < 0 || sqr < bestSqr) {
            best = static_cast<int>(i);
            bestSqr = sqr;
        }
    }
    return best;
}

bool WaypointGraph::FindNodePath(int start, int goal, std::vector<int>& out) {
    out.clear();
    const int n = nodeCount();
    if (start < 0 || goal < 0 || start >= n || goal >= n) return false;
    // Marks equal to search_ belong to this search, so raising the counter discards the old ones
    // without clearing the arrays.
    if (++search_ == 0) {
        // The search counter wrapped: forget every stale mark once.
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        search_ = 1;
    }
    // Min-heap on f; equal f goes to the lower node number, so results never depend on heap history.
    auto later = [](const OpenEntry& a, const OpenEntry& b) {
        // The standard heap keeps the greatest entry on top, so the comparison is reversed.
        return a.f > b.f || (a.f == b.f && a.node > b.node);
    };
    const Vec3 goalPos = nodes_[static_cast<size_t>(goal)];
    auto u = [](int i) { return static_cast<size_t>(i); };

    open_.clear();
    g_[u(start)] = 0;
    parent_[u(start)] = -1;
    seen_[u(start)] = search_;
    open_.push_back({Vec3::Distance(nodes_[u(start)], goalPos), start});
    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const int cur = open_.back().node;
        open_.pop_back();
        // A node reached again at lower cost is pushed a second time; the cheaper entry pops first
        // and the other ends here.
        if (closed_[u(cur)] == search_) continue;  // an outdated entry
        closed_[u(cur)] = search_;
        if (cur == goal) {
            found = true;
            break;
        }
        for (int k = linkStart_[u(cur)]; k < linkStart_[u(cur) + 1]; ++k) {
            const int next = links_[u(k)];
            // Link costs are straight-line distances, like the estimate to the goal, so a closed
            // node already has its shortest cost.
            if (closed_[u(next)] == search_) continue;
            const float g = g_[u(cur)] + linkCost_[u(k)];
            if (seen_[u(next)] == search_ && g >= g_[u(next)]) continue;
            seen_[u(next)] = search_;
            g_[u(next)] = g;
            parent_[u(next)] = cur;
            open_.push_back({g + Vec3::Distance(nodes_[u(next)], goalPos), next});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    if (!found) return false;
    // Walks back from the goal until the start's parent of -1, hence the reverse.
    for (int i = goal; i >= 0; i = parent_[u(i)]) out.push_back(i);
    std::reverse(out.begin(), out.end());
    return true;
}

bool WaypointGraph::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& out) {
    out.clear();
    if (!FindNodePath(NearestNode(from), NearestNode(to), nodePath_)) return false;
    for (int i : nodePath_) out.push_back(nodes_[static_cast<size_t>(i)]);
    // Skips `to` when it lies within 0.0001 units of the last node, avoiding a near-zero final
    // leg.
    if ((out.back() - to).sqrMagnitude() > 1e-8f) out.push_back(to);
    return true;
}

}  // namespace engine
