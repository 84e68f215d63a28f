/*
 * Answers two questions about placed shapes: whether two of them overlap, and which way and how
 * far a capsule must move to leave another shape. Overlap and Penetration pick a routine by kind.
 * Capsule tests compare the distance from the core segment to the other core or box with the
 * radii, while box pairs look for a separating axis. Capsule-box work runs in the box's own frame,
 * and a push direction is turned back to world space at the end. Nothing is kept between calls.
 */
#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Serves as a squared length in some tests and as a plain length in others, so a change shifts
// several thresholds. As a squared length it means 0.001 units.
constexpr float kTiny = 1e-6f;

float At(const Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vec3 Abs(const Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// The point of the box [-e, e] nearest to p. e must not be negative, as std::clamp needs ordered
// limits; Box stores absolute half extents for this.
Vec3 Clamp(const Vec3& p, const Vec3& e) {
    return {std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
}

// Closest points of segments p1-q1 and p2-q2; returns their squared distance.
float ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                            Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vec3::Dot(d1, d1), e = Vec3::Dot(d2, d2), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    // Segments this short count as points. Sorting them out first keeps the divisions by a and e
    // away from zero.
    if (a <= kTiny && e <= kTiny) {
        s = t = 0;
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vec3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vec3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments: any s works, the clamp of t below picks the matching point.
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // t is the best match for the clamped s. If it leaves its segment it is pinned to that
            // end, and s is solved again for the end point. For (0,0,0)-(4,0,0) against
            // (6,1,0)-(6,3,0), s clamps from 1.5 to 1, t is -0.5 and becomes 0, and the squared
            // distance is 5.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).sqrMagnitude();
}

// Box-local frame: the box is [-e, e] around the origin.
Vec3 ToLocal(const CollisionShape& box, const Vec3& p) {
    Vec3 d = p - box.center;
    return {Vec3::Dot(d, box.axis[0]), Vec3::Dot(d, box.axis[1]), Vec3::Dot(d, box.axis[2])};
}
Vec3 DirToWorld(const CollisionShape& box, const Vec3& v) {
    return box.axis[0] * v.x + box.axis[1] * v.y + box.axis[2] * v.z;
}

// Slab clipping of the segment against the box [-e, e].
bool SegmentHitsBox(const Vec3& p0, const Vec3& p1, const Vec3& e) {
    // t0 to t1 is the part of the segment inside the slabs seen so far; once it is empty the box
    // is missed. Going from x = -3 to 1 with half extent 1 leaves 0.5 to 1. A single shared point
    // still counts as a hit.
    float t0 = 0, t1 = 1;
    Vec3 d = p1 - p0;
    for (int i = 0; i < 3; ++i) {
        float p = At(p0, i), di = At(d, i), ei = At(e, i);
        if (std::fabs(di) < kTiny) {
            if (p < -ei || p > ei) return false;
            continue;
        }
        float ta = (-ei - p) / di, tb = (ei - p) / di;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Closest points of a segment that misses the box [-e, e]. When the closest box point lies inside a
// face the distance is linear along the segment, so an endpoint attains it; otherwise it lies on an
// edge. Endpoints and the twelve edges are therefore enough.
float ClosestSegmentBox(const Vec3& p0, const Vec3& p1, const Vec3& e, Vec3& onSegment, Vec3& onBox) {
    float best = std::numeric_limits<float>::max();
    for (const Vec3& p : {p0, p1}) {
        Vec3 q = Clamp(p, e);
        float d2 = (p - q).sqrMagnitude();
        if (d2 < best) {
            best = d2;
            onSegment = p;
            onBox = q;
        }
    }
    // A sphere's core is one point, which the clamp above has already solved, so the edges are
    // skipped.
    if ((p1 - p0).sqrMagnitude() <= kTiny * kTiny) return best;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2)
            for (int sk = -1; sk <= 1; sk += 2) {
                float v0[3], v1[3];
                v0[i] = -At(e, i);
                v1[i] = At(e, i);
                v0[j] = v1[j] = static_cast<float>(sj) * At(e, j);
                v0[k] = v1[k] = static_cast<float>(sk) * At(e, k);
                Vec3 c1, c2;
                float d2 =
                    ClosestSegmentSegment(p0, p1, {v0[0], v0[1], v0[2]}, {v1[0], v1[1], v1[2]}, c1, c2);
                if (d2 < best) {
                    best = d2;
                    onSegment = c1;
                    onBox = c2;
                }
            }
    }
    return best;
}

// Tries fifteen axes: three face normals of each box and the nine cross products of their edges.
// One axis on which the centres lie further apart than the summed projected half extents proves a
// gap; if none does, the boxes overlap. R holds B's axes in A's frame.
bool BoxBox(const CollisionShape& A, const CollisionShape& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vec3::Dot(A.axis[i], B.axis[j]);
            // The epsilon keeps near-parallel edge pairs from producing a null cross axis.
            AbsR[i][j] = std::fabs(R[i][j]) + kTiny;
        }
    Vec3 tw = B.center - A.center;
    float t[3] = {Vec3::Dot(tw, A.axis[0]), Vec3::Dot(tw, A.axis[1]), Vec3::Dot(tw, A.axis[2])};
    float ea[3] = {A.halfExtents.x, A.halfExtents.y, A.halfExtents.z};
    float eb[3] = {B.halfExtents.x, B.halfExtents.y, B.halfExtents.z};
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool CapsuleBox(const CollisionShape& c, const CollisionShape& box) {
    Vec3 p0 = ToLocal(box, c.a), p1 = ToLocal(box, c.b);
    // ClosestSegmentBox is only right for a segment outside the box, so a crossing must be ruled
    // out first.
    if (SegmentHitsBox(p0, p1, box.halfExtents)) return true;
    Vec3 s, q;
    return ClosestSegmentBox(p0, p1, box.halfExtents, s, q) <= c.radius * c.radius;
}

bool CapsuleCapsule(const CollisionShape& c, const CollisionShape& d) {
    Vec3 c1, c2;
    float r = c.radius + d.radius;
    return ClosestSegmentSegment(c.a, c.b, d.a, d.b, c1, c2) <= r * r;
}

// A push direction for shapes whose cores meet: across the capsule's axis, deterministically.
Vec3 FallbackNormal(const Vec3& axisDir) {
    Vec3 n = axisDir.normalized();
    if (n.sqrMagnitude() == 0) return Vec3::right();
    // Start from an axis that is not nearly parallel to n; otherwise removing the part along n
    // would leave almost nothing to normalize.
    Vec3 pick = std::fabs(n.x) < 0.9f ? Vec3::right() : Vec3::forward();
    return (pick - n * Vec3::Dot(pick, n)).normalized();
}

bool CapsuleBoxPenetration(const CollisionShape& c, const CollisionShape& box, Vec3& normal, float& depth) {
    const Vec3& e = box.halfExtents;
    Vec3 p0 = ToLocal(box, c.a), p1 = ToLocal(box, c.b);
    if (!SegmentHitsBox(p0, p1, e)) {
        Vec3 s, q;
        float d2 = ClosestSegmentBox(p0, p1, e, s, q);
        if (d2 >= c.radius * c.radius) return false;
        float d = std::sqrt(d2);
        // At almost no distance s - q gives no usable direction, so this case falls through to the
        // axis search below.
        if (d > kTiny) {
            normal = DirToWorld(box, (s - q) / d);
            depth = c.radius - d;
            return true;
        }
    }
    // The core is inside the box: push along the separating axis that needs the shortest move.
    Vec3 dir = p1 - p0;
    // The box's face normals, then the core crossed with each box edge, six at most. A core that
    // is a point or parallel to an edge gives a near-zero product, which is dropped.
    Vec3 axes[6] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    int count = 3;
    for (int i = 0; i < 3; ++i) {
        Vec3 x = Vec3::Cross(dir, axes[i]);
        if (x.sqrMagnitude() > kTiny) axes[count++] = x.normalized();
    }
    float best = std::numeric_limits<float>::max();
    Vec3 bestAxis = Vec3::up();
    for (int i = 0; i < count; ++i) {
        const Vec3& n = axes[i];
        float extent = Vec3::Dot(e, Abs(n));
        float s0 = Vec3::Dot(p0, n), s1 = Vec3::Dot(p1, n);
        // up is the move along n that takes the lower core end, radius included, past the box's
        // far side; down is the same along -n. With extent 1, radius 0.5 and ends at 0.2 and 0.8,
        // up is 1.3 and down 2.3, so n wins.
        float up = extent + c.radius - std::min(s0, s1);
        float down = std::max(s0, s1) + c.radius + extent;
        if (up < best) {
            best = up;
            bestAxis = n;
        }
        if (down < best) {
            best = down;
            bestAxis = -n;
        }
    }
    normal = DirToWorld(box, bestAxis);
    depth = best;
    return true;
}

bool CapsuleCapsulePenetration(const CollisionShape& c, const CollisionShape& d, Vec3& normal, float& depth) {
    Vec3 c1, c2;
    float r = c.radius + d.radius;
    float d2 = ClosestSegmentSegment(c.a, c.b, d.a, d.b, c1, c2);
    if (d2 >= r * r) return false;
    float dist = std::sqrt(d2);
    if (dist > kTiny) {
        normal = (c1 - c2) / dist;
    } else {
        // Meeting cores give no direction, so push across c's axis, or across d's when c is a
        // sphere.
        Vec3 axisDir = c.b - c.a;
        normal = FallbackNormal(axisDir.sqrMagnitude() > kTiny ? axisDir : d.b - d.a);
    }
    depth = r - dist;
    return true;
}

}  // namespace

CollisionShape CollisionShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    CollisionShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axis[0] = rotation * Vec3::right();
    s.axis[1] = rotation * Vec3::up();
    s.axis[2] = rotation * Vec3::forward();
    s.halfExtents = Abs(halfExtents);
    return s;
}

CollisionShape CollisionShape::Sphere(const Vec3& center, float radius) {
    return Capsule(center, center, radius);
}

CollisionShape CollisionShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
    CollisionShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

Bounds CollisionShape::bounds() const {
    if (kind == Kind::Capsule) {
        Vec3 r{radius, radius, radius};
        return Bounds::FromMinMax(Vec3::Min(a, b) - r, Vec3::Max(a, b) + r);
    }
    // Each world component sums the box axes' absolute parts, weighted by the half extents. A box
    // with half extents of 1 turned 45 degrees about y gets a size of about 2.83 along x and z.
    Vec3 ext = Abs(axis[0]) * halfExtents.x + Abs(axis[1]) * halfExtents.y + Abs(axis[2]) * halfExtents.z;
    return {center, ext * 2.0f};
}

CollisionShape CollisionShape::Translated(const Vec3& d) const {
    CollisionShape s = *this;
    s.center += d;
    s.a += d;
    s.b += d;
    return s;
}

bool CollisionShape::Overlap(const CollisionShape& s, const CollisionShape& t) {
    if (s.kind == Kind::Box && t.kind == Kind::Box) return BoxBox(s, t);
    if (s.kind == Kind::Box) return CapsuleBox(t, s);
    if (t.kind == Kind::Box) return CapsuleBox(s, t);
    return CapsuleCapsule(s, t);
}

bool CollisionShape::Penetration(const CollisionShape& c, const CollisionShape& other, Vec3& normal,
                                 float& depth) {
    assert(c.kind == Kind::Capsule);
    // With assert compiled out, a box passed as c reports no penetration and leaves normal and
    // depth untouched.
    if (c.kind != Kind::Capsule) return false;
    if (other.kind == Kind::Box) return CapsuleBoxPenetration(c, other, normal, depth);
    return CapsuleCapsulePenetration(c, other, normal, depth);
}

}  // namespace engine
