#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/ScalarMath.h"

namespace engine {

namespace {

constexpr int kSegments = 20;    // around round shapes at full detail
constexpr int kRoundedRows = 3;  // rows across each rounded edge of a box at full detail, on each face

// Pole to pole on a sphere: about half the segments, and even, so that a capsule has an equator. The
// four-segment cut of a shape a few pixels across is an octahedron.
int RingsFor(int segments) {
    return std::max(segments <= 4 ? 2 : 4, (segments / 2 + 1) / 2 * 2);
}

struct Builder {
    MeshData mesh;
    uint32_t Add(Vec3 p, Vec3 n) {
        n = n.normalized();
        mesh.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        Quad(Add(a, n), Add(b, n), Add(c, n), Add(d, n));
    }
    // A flat disc at height y facing ny (+1 up, -1 down), or in the x-y plane facing -z when inXY.
    void Cap(float y, float ny, float radius, int segments, bool inXY = false) {
        const Vec3 n = inXY ? Vec3{0, 0, -1} : Vec3{0, ny, 0};
        const uint32_t centre = Add(inXY ? Vec3{0, 0, 0} : Vec3{0, y, 0}, n);
        uint32_t prev = 0;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * math::PI * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 p = inXY ? Vec3{radius * std::cos(a), radius * std::sin(a), 0}
                                : Vec3{radius * std::cos(a), y, radius * std::sin(a)};
            const uint32_t v = Add(p, n);
            if (i > 0) Tri(centre, prev, v);
            prev = v;
        }
    }
    MeshData Done() {
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const auto& v : mesh.vertices) {
            lo = Vec3::Min(lo, {v.px, v.py, v.pz});
            hi = Vec3::Max(hi, {v.px, v.py, v.pz});
        }
        mesh.boundsMin = lo;
        mesh.boundsMax = hi;
        return std::move(mesh);
    }
};

void AddBox(Builder& b, Vec3 h) {
    b.FlatQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
    b.FlatQuad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {0, 0, 1});
    b.FlatQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {-1, 0, 0});
    b.FlatQuad({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
    b.FlatQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {0, -1, 0});
    b.FlatQuad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
}

// A unit cube whose corners are rounded by a share of each side (an ellipse in the unit space that
// becomes a round corner once scaled to the real size). Each face is a grid whose outer rows lie in the
// rounding zone; every grid point is pulled onto the surface: the nearest point of the inner box plus
// the corner's radii along the way out.
MeshData RoundedBox(Vec3 share, int k) {
    Builder b;
    const Vec3 half{0.5f, 0.5f, 0.5f};
    if (share.x <= 1e-4f || share.y <= 1e-4f || share.z <= 1e-4f) {
        AddBox(b, half);
        return b.Done();
    }
    const float f[3] = {share.x, share.y, share.z};
    const float in[3] = {0.5f - share.x, 0.5f - share.y, 0.5f - share.z};
    const int n = 2 * (k + 1);
    float values[3][2 * (kRoundedRows + 1)];
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i <= k; ++i) {
            // Rows spaced by angle, so the curve is even.
            const float t = std::sin(0.5f * math::PI * static_cast<float>(i) / static_cast<float>(k));
            values[a][k - i] = -in[a] - f[a] * t;
            values[a][k + 1 + i] = in[a] + f[a] * t;
        }
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    float p[3];
                    p[axis] = sign * 0.5f;
                    p[ua] = values[ua][i];
                    p[va] = values[va][j];
                    float c[3], d[3];
                    for (int a = 0; a < 3; ++a) {
                        c[a] = std::clamp(p[a], -in[a], in[a]);
                        d[a] = (p[a] - c[a]) / f[a];
                    }
                    const Vec3 dir = Vec3{d[0], d[1], d[2]}.normalized();
                    const Vec3 pos{c[0] + dir.x * f[0], c[1] + dir.y * f[1], c[2] + dir.z * f[2]};
                    b.Add(pos, {dir.x / f[0], dir.y / f[1], dir.z / f[2]});
                }
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    const uint32_t v = base + static_cast<uint32_t>(j * n + i);
                    b.Quad(v, v + 1, v + 1 + n, v + n);
                }
        }
    }
    return b.Done();
}

// The coarsest rounded box, for a rounding a few pixels across: each face's flat middle, one flat cut
// across each edge and a triangle at each corner (44 triangles). Each face's four corners carry its
// normal, so the light still bends round the cut as it would round the curve.
MeshData ChamferedBox(Vec3 share) {
    Builder b;
    const float in[3] = {0.5f - share.x, 0.5f - share.y, 0.5f - share.z};
    const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f})
            for (int corner = 0; corner < 4; ++corner) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = sign * 0.5f;
                p[ua] = (corner & 1) ? in[ua] : -in[ua];
                p[va] = (corner & 2) ? in[va] : -in[va];
                n[axis] = sign;
                b.Add({p[0], p[1], p[2]}, {n[0], n[1], n[2]});
            }
    }
    // The corner of face (axis, side) towards the sides s of the other two axes.
    auto at = [&](int axis, const int(&s)[3]) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const int corner = (s[ua] > 0 ? 1 : 0) + (s[va] > 0 ? 2 : 0);
        return base + static_cast<uint32_t>((axis * 2 + (s[axis] > 0 ? 1 : 0)) * 4 + corner);
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        for (int side : {-1, 1}) {
            int s[3];
            s[axis] = side;
            auto corner = [&](int u, int v) {
                s[ua] = u;
                s[va] = v;
                return at(axis, s);
            };
            b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
        }
    }
    for (int a = 0; a < 3; ++a) {
        const int c = (a + 2) % 3, bAxis = (a + 1) % 3;  // the edge between faces a and bAxis runs along c
        for (int sa : {-1, 1})
            for (int sb : {-1, 1}) {
                int lo[3], hi[3];
                lo[a] = hi[a] = sa;
                lo[bAxis] = hi[bAxis] = sb;
                lo[c] = -1;
                hi[c] = 1;
                b.Quad(at(a, lo), at(a, hi), at(bAxis, hi), at(bAxis, lo));
            }
    }
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                const int s[3] = {sx, sy, sz};
                b.Tri(at(0, s), at(1, s), at(2, s));
            }
    return b.Done();
}

// Rings from the top pole to the bottom one; the upper half is raised and the lower half lowered by
// `stretch`, which makes a sphere (0) or a capsule.
void AddRoundBody(Builder& b, float radius, float stretch, int segments) {
    const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
    const int rings = RingsFor(segments);
    int rows = 0;
    for (int ring = 0; ring <= rings; ++ring) {
        // The equator is emitted twice when stretched, once per half, so the straight side is a band.
        const int copies = (stretch > 0 && ring == rings / 2) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const float phi = math::PI * static_cast<float>(ring) / static_cast<float>(rings);
            const bool upper = ring < rings / 2 || (ring == rings / 2 && copy == 0 && copies == 2);
            const float offset = stretch > 0 ? (upper ? stretch : -stretch) : 0;
            for (int s = 0; s <= segments; ++s) {
                const float theta = 2 * math::PI * static_cast<float>(s) / static_cast<float>(segments);
                const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                b.Add(n * radius + Vec3{0, offset, 0}, n);
            }
            ++rows;
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int row = 0; row + 1 < rows; ++row)
        for (uint32_t s = 0; s + 1 < stride; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(row) * stride + s;
            // At a pole one side of the quad is a point: one triangle does.
            if (row == 0)
                b.Tri(a, a + 1 + stride, a + stride);
            else if (row + 2 == rows)
                b.Tri(a, a + 1, a + 1 + stride);
            else
                b.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
}

// One unit across, `height` diameters tall.
MeshData Capsule(float height, int segments) {
    Builder b;
    AddRoundBody(b, 0.5f, std::max(0.0f, height / 2 - 0.5f), segments);
    return b.Done();
}

void AddSide(Builder& b, float bottomRadius, float topRadius, int segments) {
    const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
    const float slope = bottomRadius - topRadius;  // over a height of 1
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * math::PI * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), sn = std::sin(a);
        const Vec3 n{c, slope, sn};
        b.Add({bottomRadius * c, -0.5f, bottomRadius * sn}, n);
        b.Add({topRadius * c, 0.5f, topRadius * sn}, n);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = base + 2 * s;
        b.Quad(a, a + 2, a + 3, a + 1);
    }
}

}  // namespace

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, MeshShape> kNames[] = {
        {"Box", MeshShape::Box},           {"RoundedBox", MeshShape::RoundedBox},
        {"Cylinder", MeshShape::Cylinder}, {"Capsule", MeshShape::Capsule},
        {"Sphere", MeshShape::Sphere},     {"Cone", MeshShape::Cone},
        {"Wedge", MeshShape::Wedge},       {"Quad", MeshShape::Quad},
        {"Disc", MeshShape::Disc}};
    for (const auto& [n, s] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

std::string_view MeshShapeName(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return "Box";
        case MeshShape::RoundedBox:
            return "RoundedBox";
        case MeshShape::Cylinder:
            return "Cylinder";
        case MeshShape::Capsule:
            return "Capsule";
        case MeshShape::Sphere:
            return "Sphere";
        case MeshShape::Cone:
            return "Cone";
        case MeshShape::Wedge:
            return "Wedge";
        case MeshShape::Quad:
            return "Quad";
        case MeshShape::Disc:
            return "Disc";
    }
    return "Box";
}

namespace {
constexpr int kShareStep = 50;    // thousandths: a rounded corner's share of a side, in steps of 5 %
constexpr int kHeightStep = 250;  // thousandths: a capsule's height, in quarters of its diameter

int32_t Snap(float v, int step) {
    return static_cast<int32_t>(std::lround(v * 1000.0f / step)) * step;
}
}  // namespace

PlacedShape PlaceShape(MeshShape shape, Vec3 size, float radius) {
    const Vec3 s{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    PlacedShape p{{shape}, size};
    if (shape == MeshShape::RoundedBox) {
        const float smallest = std::min({s.x, s.y, s.z});
        const float r = std::min(radius > 0 ? radius : smallest / 5, smallest / 2);
        auto share = [&](float side) { return side > 0 ? std::min(500, Snap(r / side, kShareStep)) : 0; };
        p.key = {shape, share(s.x), share(s.y), share(s.z)};
    } else if (shape == MeshShape::Capsule) {
        const float across = std::max(1e-4f, std::min(s.x, s.z));
        const int32_t h = std::max(1000, Snap(s.y / across, kHeightStep));
        p.key = {shape, h, 0, 0};
        // The snapped height is made exact by the scale; the caps give or take a few per cent.
        p.scale.y = size.y * 1000.0f / static_cast<float>(h);
    }
    return p;
}

Vec3 MeshHalfExtents(const MeshKey& key) {
    if (key.shape == MeshShape::Capsule) return {0.5f, static_cast<float>(key.a) / 2000.0f, 0.5f};
    if (key.shape == MeshShape::Quad || key.shape == MeshShape::Disc) return {0.5f, 0.5f, 0};
    return {0.5f, 0.5f, 0.5f};
}

MeshData BuildShape(MeshShape shape, Vec3 size, float radius) {
    return BuildShape(PlaceShape(shape, size, radius).key);
}

MeshData BuildShape(const MeshKey& key) {
    Builder b;
    const int segments = key.detail > 0 ? std::clamp(static_cast<int>(key.detail), 3, 64) : kSegments;
    switch (key.shape) {
        case MeshShape::Box:
            AddBox(b, {0.5f, 0.5f, 0.5f});
            break;
        case MeshShape::RoundedBox: {
            const Vec3 share{static_cast<float>(key.a) / 1000, static_cast<float>(key.b) / 1000,
                             static_cast<float>(key.c) / 1000};
            if (key.detail == 1 && share.x > 1e-4f && share.y > 1e-4f && share.z > 1e-4f)
                return ChamferedBox(share);
            // Each face carries half of an edge's segments.
            return RoundedBox(share,
                              key.detail > 0 ? std::clamp(key.detail / 2, 1, kRoundedRows) : kRoundedRows);
        }
        case MeshShape::Capsule:
            return Capsule(static_cast<float>(key.a) / 1000, segments);
        case MeshShape::Sphere:
            AddRoundBody(b, 0.5f, 0, segments);
            break;
        case MeshShape::Cylinder:
            AddSide(b, 0.5f, 0.5f, segments);
            b.Cap(0.5f, 1, 0.5f, segments);
            b.Cap(-0.5f, -1, 0.5f, segments);
            break;
        case MeshShape::Cone:
            AddSide(b, 0.5f, 0, segments);
            b.Cap(-0.5f, -1, 0.5f, segments);
            break;
        case MeshShape::Wedge: {
            const float h = 0.5f;
            b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // foot
            b.FlatQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // tall end
            b.FlatQuad({-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}, {0, 1, 1});     // slope
            for (float x : {-h, h}) {
                const Vec3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
                b.Tri(b.Add({x, -h, -h}, n), b.Add({x, h, -h}, n), b.Add({x, -h, h}, n));
            }
            break;
        }
        case MeshShape::Quad:
            b.FlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
            break;
        case MeshShape::Disc:
            b.Cap(0, -1, 0.5f, segments, true);
            break;
    }
    return b.Done();
}

MeshData DepthStandIn(const MeshKey& key) {
    const float share[3] = {static_cast<float>(key.a) / 1000, static_cast<float>(key.b) / 1000,
                            static_cast<float>(key.c) / 1000};
    if (key.shape != MeshShape::RoundedBox || share[0] <= 1e-4f || share[1] <= 1e-4f || share[2] <= 1e-4f)
        return BuildShape(key);
    // The rounded box holds the box between any two opposite faces' flat middles. Each stops short of
    // its faces by this much of the side, far more than a depth step, so the lit surface never ties it.
    constexpr float kShort = 0.04f;
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        float h[3];
        for (int a = 0; a < 3; ++a) h[a] = a == axis ? 0.5f - kShort : std::max(0.0f, 0.5f - share[a]);
        AddBox(b, {h[0], h[1], h[2]});
    }
    return b.Done();
}

namespace {

// Segments around a circle of this radius in pixels that keep the polygon within kMaxGap of the curve
// (the gap of a chord is r (1 - cos(pi / n))), rounded up to a few fixed counts so shapes share meshes.
// Every count is a multiple of four, so the polygon still touches the shape's box on every side.
constexpr float kMaxGap = 1.0f;
constexpr int kSegmentSteps[] = {4, 8, 12, 16, kSegments, 32, 48};

int SegmentsFor(float radiusPx) {
    if (!(radiusPx > kMaxGap)) return kSegmentSteps[0];
    const float needed = math::PI / std::acos(1 - kMaxGap / radiusPx);
    for (int s : kSegmentSteps)
        if (static_cast<float>(s) >= needed) return s;
    return kSegmentSteps[std::size(kSegmentSteps) - 1];
}

// Segments across a rounded edge (a quarter circle of this radius in pixels) by the same measure: one
// flat cut, or two rows a face per row.
int EdgeSegmentsFor(float radiusPx) {
    if (radiusPx * (1 - std::cos(0.25f * math::PI)) <= kMaxGap) return 1;
    for (int k = 1; k < kRoundedRows; ++k)
        // Each face carries half of the quarter circle, in k rows.
        if (radiusPx * (1 - std::cos(0.125f * math::PI / static_cast<float>(k))) <= kMaxGap) return 2 * k;
    return 2 * kRoundedRows;
}

}  // namespace

MeshKey WithDetail(const MeshKey& key, const Vec3& extentPx) {
    MeshKey k = key;
    switch (key.shape) {
        case MeshShape::Box:
        case MeshShape::Wedge:
        case MeshShape::Quad:
            return k;
        case MeshShape::RoundedBox: {
            // The corner's radius is the same share of every side; the longest side measures it best.
            const float r = std::max({static_cast<float>(key.a) / 1000 * extentPx.x,
                                      static_cast<float>(key.b) / 1000 * extentPx.y,
                                      static_cast<float>(key.c) / 1000 * extentPx.z});
            const int segments = EdgeSegmentsFor(r);
            k.detail = segments < 2 * kRoundedRows ? segments : 0;
            return k;
        }
        case MeshShape::Sphere:
            k.detail = SegmentsFor(0.5f * std::max({extentPx.x, extentPx.y, extentPx.z}));
            break;
        case MeshShape::Disc:
            k.detail = SegmentsFor(0.5f * std::max(extentPx.x, extentPx.y));
            break;
        case MeshShape::Capsule:
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            k.detail = SegmentsFor(0.5f * std::max(extentPx.x, extentPx.z));
            break;
    }
    if (k.detail == kSegments) k.detail = 0;  // the detail shapes have without a size on screen
    return k;
}

MeshKey ShadowDetail(const MeshKey& key, const Vec3& extentTexels) {
    // Within two texels: the lit pass blurs the shadow's edge over more than that.
    constexpr float kShadowGapTexels = 2.0f;
    MeshKey full = key;
    full.detail = 0;
    const MeshKey k = WithDetail(full, extentTexels * (kMaxGap / kShadowGapTexels));
    // Detail 0 is the cut a shape has without a size.
    const int fine = key.shape == MeshShape::RoundedBox ? 2 * kRoundedRows : kSegments;
    const int have = key.detail > 0 ? key.detail : fine, want = k.detail > 0 ? k.detail : fine;
    return want < have ? k : key;
}

uint32_t MeshKeyIndex(const MeshKey& key) {
    static std::map<MeshKey, uint32_t> indices;
    return indices.try_emplace(key, static_cast<uint32_t>(indices.size())).first->second;
}

}  // namespace engine
