#include "engine/physics/Physics.h"

#include <algorithm>
#include <cstdint>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

enum class Contact { Enter, Stay, Exit };

struct Key {
    uint64_t lo, hi;
    bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool operator==(const Key&) const = default;
};

struct Pair {
    Key key;
    Ref<Collider> a, b;  // a has the lower id
    // The bodies found when the pair was last seen, so the exit reaches whoever heard the rest.
    Ref<Component> bodyA, bodyB;
    bool entered = false;  // Enter was delivered, so an Exit is owed
};

// A pair of this step, by key and by its place in the live set (valid until a callback removes one).
struct Pending {
    Key key;
    size_t index;
};

struct Proxy {
    Collider* collider;
    uint64_t id;
    Component* body;
    bool trigger;
    CollisionShape shape;
    Bounds bounds;
    float minX, maxX;
};

struct World {
    std::vector<Collider*> colliders;
    std::vector<Body*> bodies;
    Vec3 gravity = kDefaultGravity;
    bool simulating = false;

    // Kept across steps for their capacity: a steady step allocates nothing.
    std::vector<Proxy> proxies;
    std::vector<Pair> pairs;    // the live set, sorted by key
    std::vector<Pair> current;  // this step's, before it becomes the live set
    std::vector<Pair> exits;
    std::vector<Pending> enters, stays;
    // Stacks: callbacks can start nested deliveries, each uses the part above where it began.
    std::vector<Pair> leaving;
    std::vector<Ref<Component>> recipients;
};

// Never destroyed: colliders of objects freed at exit still unregister from it.
World& W() {
    static World* w = new World();
    return *w;
}

void Call(Component* c, Contact kind, Collider* other) {
    switch (kind) {
        case Contact::Enter:
            c->OnOverlapBegin(other);
            break;
        case Contact::Stay:
            c->OnOverlapStay(other);
            break;
        case Contact::Exit:
            c->OnOverlapEnd(other);
            break;
    }
}

void CollectRecipients(Collider* c, Component* body) {
    auto& out = W().recipients;
    Entity* own = c->entity();
    for (auto& comp : own->components()) out.emplace_back(comp.get());
    if (body && body->entity() != own)
        for (auto& comp : body->entity()->components()) out.emplace_back(comp.get());
}

void Deliver(Contact kind, const Pair& pair) {
    World& w = W();
    Collider* ca = pair.a.Get();
    Collider* cb = pair.b.Get();
    if (!ca || !cb) return;
    // Recipients are fixed before any callback runs; each is checked again just before its call.
    const size_t start = w.recipients.size();
    CollectRecipients(ca, pair.bodyA.Get());
    const size_t mid = w.recipients.size();
    CollectRecipients(cb, pair.bodyB.Get());
    const size_t end = w.recipients.size();
    for (size_t i = start; i < end && i < w.recipients.size(); ++i) {
        Collider* other = (i < mid ? pair.b : pair.a).Get();
        Component* c = w.recipients[i].Get();
        // A destroyed object's components are switched off one by one; none of them hears the end.
        if (other && c && c->IsRunning() && !c->entity()->destroyed()) Call(c, kind, other);
    }
    if (w.recipients.size() > start) w.recipients.resize(start);
}

Pair* FindPair(const Pending& pending) {
    auto& pairs = W().pairs;
    if (pending.index < pairs.size() && pairs[pending.index].key == pending.key) return &pairs[pending.index];
    const Key& k = pending.key;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), k,
                               [](const Pair& p, const Key& x) { return p.key < x; });
    return it != pairs.end() && it->key == k ? &*it : nullptr;
}

void BuildProxies() {
    World& w = W();
    w.proxies.clear();
    // Only colliders that moved (or whose shape changed) work their shape out again.
    for (Collider* c : w.colliders) {
        Proxy p{c, c->id(), c->attachedBody(), false, c->placedShape(), c->placedBounds(), 0, 0};
        p.minX = p.bounds.min().x;
        p.maxX = p.bounds.max().x;
        w.proxies.push_back(p);
    }
    std::sort(w.proxies.begin(), w.proxies.end(), [](const Proxy& l, const Proxy& r) {
        return l.minX != r.minX ? l.minX < r.minX : l.id < r.id;
    });
}

void FindPairs() {
    World& w = W();
    w.current.clear();
    const size_t n = w.proxies.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& p = w.proxies[i];
        for (size_t j = i + 1; j < n && w.proxies[j].minX <= p.maxX; ++j) {
            const Proxy& q = w.proxies[j];
            if (!p.trigger && !q.trigger) continue;
            if (!p.body && !q.body) continue;
            if (p.body == q.body) continue;
            if (!p.bounds.Intersects(q.bounds) || !CollisionShape::Overlap(p.shape, q.shape)) continue;
            const Proxy& lo = p.id < q.id ? p : q;
            const Proxy& hi = p.id < q.id ? q : p;
            w.current.push_back({{lo.id, hi.id}, lo.collider, hi.collider, lo.body, hi.body, false});
        }
    }
    std::sort(w.current.begin(), w.current.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });
}

// Merges the last step's pairs with this step's into exits, enters and stays.
void Diff() {
    World& w = W();
    w.exits.clear();
    w.enters.clear();
    w.stays.clear();
    size_t i = 0, j = 0;
    while (i < w.pairs.size() || j < w.current.size()) {
        if (j == w.current.size() || (i < w.pairs.size() && w.pairs[i].key < w.current[j].key)) {
            w.exits.push_back(w.pairs[i++]);
        } else if (i == w.pairs.size() || w.current[j].key < w.pairs[i].key) {
            w.enters.push_back({w.current[j].key, j});
            ++j;
        } else {
            Pair& now = w.current[j];
            now.entered = w.pairs[i++].entered;
            (now.entered ? w.stays : w.enters).push_back({now.key, j});
            ++j;
        }
    }
}

}  // namespace

void Physics::Simulate(float dt) {
    World& w = W();
    // A callback stepping the world again would tear the pair sets apart.
    if (w.simulating) return;
    w.simulating = true;

    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->Step(dt, w.gravity);

    BuildProxies();
    // Here, not in BuildProxies: only Physics may read the controller's always-solid flag.
    for (Proxy& p : w.proxies) p.trigger = p.collider->isTrigger && !p.collider->alwaysSolid_;
    FindPairs();
    Diff();
    w.pairs.swap(w.current);

    // Indexes, not iterators: callbacks may change every list here (and Reset may empty them).
    for (size_t i = 0; i < w.exits.size(); ++i) {
        Pair p = w.exits[i];
        if (p.entered) Deliver(Contact::Exit, p);
    }
    for (size_t i = 0; i < w.enters.size(); ++i) {
        Pair* p = FindPair(w.enters[i]);
        if (!p || p->entered) continue;  // left the world in an earlier callback
        p->entered = true;
        Pair copy = *p;  // a callback may move the live set
        Deliver(Contact::Enter, copy);
    }
    for (size_t i = 0; i < w.stays.size(); ++i) {
        Pair* p = FindPair(w.stays[i]);
        if (!p || !p->entered) continue;
        Pair copy = *p;
        Deliver(Contact::Stay, copy);
    }
    w.simulating = false;
}

void Physics::Reset() {
    World& w = W();
    w.pairs.clear();
    w.current.clear();
    w.exits.clear();
    w.enters.clear();
    w.stays.clear();
    w.leaving.clear();
    w.recipients.clear();
    w.proxies.clear();
    w.gravity = kDefaultGravity;
}

Vec3 Physics::gravity() {
    return W().gravity;
}
void Physics::SetGravity(const Vec3& g) {
    W().gravity = g;
}

const std::vector<Collider*>& Physics::colliders() {
    return W().colliders;
}

void Physics::Add(Collider* c) {
    World& w = W();
    if (c->worldIndex_ != SIZE_MAX) return;
    c->worldIndex_ = w.colliders.size();
    w.colliders.push_back(c);
}

void Physics::Remove(Collider* c, bool notify) {
    World& w = W();
    size_t idx = c->worldIndex_;
    if (idx >= w.colliders.size() || w.colliders[idx] != c) return;
    w.colliders[idx] = w.colliders.back();
    w.colliders[idx]->worldIndex_ = idx;
    w.colliders.pop_back();
    c->worldIndex_ = SIZE_MAX;

    const uint64_t id = c->id_;
    auto involves = [id](const Pair& p) { return p.key.lo == id || p.key.hi == id; };
    const size_t start = w.leaving.size();
    for (const Pair& p : w.pairs)
        if (involves(p)) w.leaving.push_back(p);
    if (w.leaving.size() == start) return;
    std::erase_if(w.pairs, involves);
    if (notify) {
        for (size_t i = start; i < w.leaving.size(); ++i) {
            Pair p = w.leaving[i];
            if (p.entered) Deliver(Contact::Exit, p);
        }
    }
    w.leaving.resize(start);
}

void Physics::Add(Body* b) {
    World& w = W();
    if (b->worldIndex_ != SIZE_MAX) return;
    b->worldIndex_ = w.bodies.size();
    w.bodies.push_back(b);
}

void Physics::Remove(Body* b) {
    World& w = W();
    size_t idx = b->worldIndex_;
    if (idx >= w.bodies.size() || w.bodies[idx] != b) return;
    w.bodies[idx] = w.bodies.back();
    w.bodies[idx]->worldIndex_ = idx;
    w.bodies.pop_back();
    b->worldIndex_ = SIZE_MAX;
}

}  // namespace engine
