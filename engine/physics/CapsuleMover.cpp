#include "engine/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

struct Solid {
    CollisionShape shape;
    Bounds bounds;
};

// Reused by every Move so that a steady frame allocates nothing. Move never calls out to game code,
// so it cannot be re-entered.
std::vector<Solid>& Solids() {
    static std::vector<Solid>* solids = new std::vector<Solid>();
    return *solids;
}

constexpr int kMaxChunks = 256;
constexpr int kIterations = 4;
constexpr int kMaxPlanes = 4;
constexpr float kInsideTolerance = 1e-4f;

bool InsideAny(const CollisionShape& capsule, const std::vector<Solid>& solids) {
    Bounds b = capsule.bounds();
    for (const Solid& s : solids) {
        Vec3 n;
        float depth;
        if (b.Intersects(s.bounds) && CollisionShape::Penetration(capsule, s.shape, n, depth) &&
            depth > kInsideTolerance)
            return true;
    }
    return false;
}

}  // namespace

CollisionShape CapsuleMover::worldShape() const {
    const Transform* t = transform();
    Vec3 s = t->worldScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    float half = std::max(0.0f, height * std::fabs(s.y) * 0.5f - r);
    Vec3 c = t->TransformPoint(center);
    return CollisionShape::Capsule(c - Vec3::up() * half, c + Vec3::up() * half, r);
}

bool CapsuleMover::Move(const Vec3& motion) {
    if (!IsRunning()) return false;
    Transform* t = transform();
    const Vec3 start = t->position();
    const CollisionShape self = placedShape();

    auto& solids = Solids();
    solids.clear();
    for (Collider* c : Physics::colliders()) {
        if (c == this || c->isTrigger || c->alwaysSolid_) continue;
        if (c->transform()->IsChildOf(*transform()) && c->attachedBody() == this) continue;
        solids.push_back({c->placedShape(), c->placedBounds()});
    }

    // Steps of at most half the radius keep a fast move from tunnelling through thin walls.
    const float skin = std::max(skinWidth, kInsideTolerance);
    const float maxStep = std::max(self.radius * 0.5f, 0.01f);
    const int chunks = std::clamp(static_cast<int>(std::ceil(motion.magnitude() / maxStep)), 1, kMaxChunks);
    const Vec3 step = motion / static_cast<float>(chunks);

    Vec3 offset;
    Vec3 planes[kMaxPlanes];
    int planeCount = 0;
    bool touched = false;
    for (int k = 0; k < chunks; ++k) {
        // Once a wall has been hit, later steps only keep the part of the motion along it.
        Vec3 m = step;
        for (int p = 0; p < planeCount; ++p) {
            float into = Vec3::Dot(m, planes[p]);
            if (into < 0) m -= planes[p] * into;
        }
        const Vec3 before = offset;
        offset += m;
        for (int iter = 0; iter < kIterations; ++iter) {
            bool pushed = false;
            for (const Solid& s : solids) {
                CollisionShape capsule = self.Translated(offset);
                if (!capsule.bounds().Intersects(s.bounds)) continue;
                Vec3 n;
                float depth;
                if (!CollisionShape::Penetration(capsule, s.shape, n, depth)) continue;
                offset += n * (depth + skin);
                pushed = touched = true;
                bool known = false;
                for (int p = 0; p < planeCount; ++p) known = known || Vec3::Dot(planes[p], n) > 0.999f;
                if (!known && planeCount < kMaxPlanes) planes[planeCount++] = n;
            }
            if (!pushed) break;
        }
        // Wedged between solids that push back and forth: stay where the step started.
        if (InsideAny(self.Translated(offset), solids)) offset = before;
    }

    t->SetPosition(start + offset);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? offset / dt : Vec3{};
    return touched;
}

}  // namespace engine
