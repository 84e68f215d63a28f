#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr int kSegments = 32;  // around round shapes
constexpr int kRings = 16;     // pole to pole on a sphere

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
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) { Quad(Add(a, n), Add(b, n), Add(c, n), Add(d, n)); }
    // A flat disc at height y facing ny (+1 up, -1 down), or in the x-y plane facing -z when inXY.
    void Cap(float y, float ny, float radius, bool inXY = false) {
        const Vec3 n = inXY ? Vec3{0, 0, -1} : Vec3{0, ny, 0};
        const uint32_t centre = Add(inXY ? Vec3{0, 0, 0} : Vec3{0, y, 0}, n);
        uint32_t first = 0, prev = 0;
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
            const Vec3 p = inXY ? Vec3{radius * std::cos(a), radius * std::sin(a), 0}
                                : Vec3{radius * std::cos(a), y, radius * std::sin(a)};
            const uint32_t v = Add(p, n);
            if (i == 0) first = v;
            else Tri(centre, prev, v);
            prev = v;
        }
        (void)first;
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

// Each face is a grid whose outer rows lie in the rounding zone; every grid point is pulled onto the
// rounded surface: the nearest point of the inner box plus the radius along the way out.
MeshData RoundedBox(Vec3 size, float radius) {
    const float smallest = std::min({size.x, size.y, size.z});
    float r = radius > 0 ? radius : smallest / 5;
    r = std::min(r, smallest / 2);
    Builder b;
    const Vec3 half = size * 0.5f;
    if (r <= 1e-5f) {
        AddBox(b, half);
        return b.Done();
    }
    const Vec3 inner = half - Vec3{r, r, r};
    constexpr int k = 4;
    auto axisValues = [&](float h, float in) {
        std::array<float, 2 * (k + 1)> v{};
        for (int i = 0; i <= k; ++i) {
            const float t = static_cast<float>(i) / k;
            v[static_cast<size_t>(i)] = -h + (h - in) * t;       // -h .. -in
            v[static_cast<size_t>(k + 1 + i)] = in + (h - in) * t;  // in .. h
        }
        return v;
    };
    const std::array<std::array<float, 2 * (k + 1)>, 3> values = {axisValues(half.x, inner.x),
                                                                 axisValues(half.y, inner.y),
                                                                 axisValues(half.z, inner.z)};
    constexpr int n = 2 * (k + 1);
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    float p[3], c[3], in[3] = {inner.x, inner.y, inner.z};
                    p[axis] = sign * (axis == 0 ? half.x : axis == 1 ? half.y : half.z);
                    p[ua] = values[static_cast<size_t>(ua)][static_cast<size_t>(i)];
                    p[va] = values[static_cast<size_t>(va)][static_cast<size_t>(j)];
                    for (int a = 0; a < 3; ++a) c[a] = std::clamp(p[a], -in[a], in[a]);
                    Vec3 dir{p[0] - c[0], p[1] - c[1], p[2] - c[2]};
                    dir = dir.normalized();
                    b.Add(Vec3{c[0], c[1], c[2]} + dir * r, dir);
                }
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    const uint32_t a = base + static_cast<uint32_t>(j * n + i);
                    b.Quad(a, a + 1, a + 1 + n, a + n);
                }
        }
    }
    return b.Done();
}

// Rings from the top pole to the bottom one; the upper half is raised and the lower half lowered by
// `stretch`, which makes a sphere (0) or a capsule.
void AddRoundBody(Builder& b, float radius, float stretch) {
    const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
    int rows = 0;
    for (int ring = 0; ring <= kRings; ++ring) {
        // The equator is emitted twice when stretched, once per half, so the straight side is a band.
        const int copies = (stretch > 0 && ring == kRings / 2) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const float phi = Mathf::PI * static_cast<float>(ring) / kRings;
            const bool upper = ring < kRings / 2 || (ring == kRings / 2 && copy == 0 && copies == 2);
            const float offset = stretch > 0 ? (upper ? stretch : -stretch) : 0;
            for (int s = 0; s <= kSegments; ++s) {
                const float theta = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
                const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                b.Add(n * radius + Vec3{0, offset, 0}, n);
            }
            ++rows;
        }
    }
    const uint32_t stride = kSegments + 1;
    for (int row = 0; row + 1 < rows; ++row)
        for (uint32_t s = 0; s < kSegments; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(row) * stride + s;
            b.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
}

MeshData Capsule(Vec3 size) {
    const float r = std::max(1e-4f, std::min(size.x, size.z) / 2);
    const float stretch = std::max(0.0f, size.y / 2 - r);
    Builder b;
    AddRoundBody(b, r, stretch);
    // Wider than deep (or the other way): the round section becomes an ellipse.
    const float sx = size.x / (2 * r), sz = size.z / (2 * r);
    for (auto& v : b.mesh.vertices) {
        v.px *= sx;
        v.pz *= sz;
        const Vec3 n = Vec3{v.nx / sx, v.ny, v.nz / sz}.normalized();
        v.nx = n.x;
        v.ny = n.y;
        v.nz = n.z;
    }
    return b.Done();
}

void AddSide(Builder& b, float bottomRadius, float topRadius) {
    const auto base = static_cast<uint32_t>(b.mesh.vertices.size());
    const float slope = bottomRadius - topRadius;  // over a height of 1
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
        const float c = std::cos(a), sn = std::sin(a);
        const Vec3 n{c, slope, sn};
        b.Add({bottomRadius * c, -0.5f, bottomRadius * sn}, n);
        b.Add({topRadius * c, 0.5f, topRadius * sn}, n);
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        const uint32_t a = base + 2 * s;
        b.Quad(a, a + 2, a + 3, a + 1);
    }
}

}  // namespace

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, MeshShape> kNames[] = {
        {"Box", MeshShape::Box},       {"RoundedBox", MeshShape::RoundedBox}, {"Cylinder", MeshShape::Cylinder},
        {"Capsule", MeshShape::Capsule}, {"Sphere", MeshShape::Sphere},        {"Cone", MeshShape::Cone},
        {"Wedge", MeshShape::Wedge},   {"Quad", MeshShape::Quad},             {"Disc", MeshShape::Disc}};
    for (const auto& [n, s] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

std::string_view MeshShapeName(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return "Box";
        case MeshShape::RoundedBox: return "RoundedBox";
        case MeshShape::Cylinder: return "Cylinder";
        case MeshShape::Capsule: return "Capsule";
        case MeshShape::Sphere: return "Sphere";
        case MeshShape::Cone: return "Cone";
        case MeshShape::Wedge: return "Wedge";
        case MeshShape::Quad: return "Quad";
        case MeshShape::Disc: return "Disc";
    }
    return "Box";
}

bool ShapeKeepsSize(MeshShape shape) { return shape == MeshShape::RoundedBox || shape == MeshShape::Capsule; }

MeshData BuildShape(MeshShape shape, Vec3 size, float radius) {
    Builder b;
    switch (shape) {
        case MeshShape::Box: AddBox(b, {0.5f, 0.5f, 0.5f}); break;
        case MeshShape::RoundedBox: return RoundedBox(size, radius);
        case MeshShape::Capsule: return Capsule(size);
        case MeshShape::Sphere: AddRoundBody(b, 0.5f, 0); break;
        case MeshShape::Cylinder:
            AddSide(b, 0.5f, 0.5f);
            b.Cap(0.5f, 1, 0.5f);
            b.Cap(-0.5f, -1, 0.5f);
            break;
        case MeshShape::Cone:
            AddSide(b, 0.5f, 0);
            b.Cap(-0.5f, -1, 0.5f);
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
        case MeshShape::Quad: b.FlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}); break;
        case MeshShape::Disc: b.Cap(0, -1, 0.5f, true); break;
    }
    return b.Done();
}

}  // namespace engine
