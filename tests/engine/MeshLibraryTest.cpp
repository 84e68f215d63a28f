#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/MeshLibrary.h"

using namespace engine;

namespace {

using Vec3Key = std::tuple<long, long, long>;

// Every shape spans exactly its unit extents once placed, has unit normals pointing away from its
// centre, and a whole number of triangles.
TEST(MeshLibrary, EveryShapeSpansItsSizeWithOutwardNormals) {
    struct Case {
        MeshShape shape;
        Vec3 size;
        float radius;
    };
    const Case cases[] = {
        {MeshShape::Box, {1, 1, 1}, 0},        {MeshShape::RoundedBox, {1.2f, 0.1f, 0.6f}, 0.03f},
        {MeshShape::RoundedBox, {1, 2, 3}, 0}, {MeshShape::Cylinder, {1, 2, 1}, 0},
        {MeshShape::Capsule, {1, 3, 1}, 0},    {MeshShape::Capsule, {1.3f, 0.9f, 1.3f}, 0},
        {MeshShape::Sphere, {1, 1, 1}, 0},     {MeshShape::Cone, {1, 1, 1}, 0},
        {MeshShape::Wedge, {1, 1, 1}, 0},      {MeshShape::Quad, {1, 1, 1}, 0},
        {MeshShape::Disc, {1, 1, 1}, 0}};
    // At full detail, and cut as coarsely as a shape a dozen pixels across is, and one of three pixels;
    // a rounded box with a rounding of a pixel or two is cut flat across its edges.
    for (const Case& c : cases) {
        for (const float pixels : {0.0f, 40.0f, 12.0f, 3.0f}) {
            PlacedShape placed = PlaceShape(c.shape, c.size, c.radius);
            if (pixels > 0) placed.key = WithDetail(placed.key, c.size * pixels);
            const MeshData m = BuildShape(placed.key);
            const std::string name = std::string(MeshShapeName(c.shape)) + " at " + std::to_string(pixels);
            ASSERT_FALSE(m.vertices.empty()) << name;
            ASSERT_EQ(m.indices.size() % 3, 0u) << name;
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
            const Vec3 span = Vec3::Scale(m.boundsMax - m.boundsMin, placed.scale);
            const bool flat = c.shape == MeshShape::Quad || c.shape == MeshShape::Disc;
            EXPECT_NEAR(span.x, c.size.x, 1e-3f) << name;
            EXPECT_NEAR(span.y, c.size.y, 1e-3f) << name;
            EXPECT_NEAR(span.z, flat ? 0 : c.size.z, 1e-3f) << name;
            const Vec3 half = MeshHalfExtents(placed.key);
            EXPECT_NEAR(half.y * 2 * placed.scale.y, c.size.y, 1e-3f) << name;
            const Vec3 centre = (m.boundsMax + m.boundsMin) * 0.5f;
            for (const MeshVertex& v : m.vertices) {
                const Vec3 n{v.nx, v.ny, v.nz};
                ASSERT_NEAR(n.magnitude(), 1.0f, 1e-3f) << name;
                // Flat shapes face the camera (-z); solids face out.
                const Vec3 out = flat ? Vec3{0, 0, -1} : Vec3{v.px, v.py, v.pz} - centre;
                if (out.magnitude() > 1e-3f) {
                    EXPECT_GE(Vec3::Dot(n, out), -1e-4f) << name;
                }
            }
        }
    }
}

// A round shape is cut as finely as its size on screen needs: its outline keeps within a pixel of the
// circle, a small one takes a few dozen triangles, a larger one more.
TEST(MeshLibrary, CurvesAreCutForTheirSizeOnScreen) {
    const MeshKey sphere = PlaceShape(MeshShape::Sphere, {1, 1, 1}).key;
    size_t last = 0;
    for (float pixels : {6.0f, 12.0f, 25.0f, 50.0f, 100.0f, 400.0f}) {
        const MeshKey key = WithDetail(sphere, {pixels, pixels, pixels});
        const MeshData m = BuildShape(key);
        // The widest gap between the circle and the equator's polygon, in pixels.
        std::vector<float> angles;
        for (const MeshVertex& v : m.vertices)
            if (std::fabs(v.py) < 1e-4f) angles.push_back(std::atan2(v.pz, v.px));
        std::sort(angles.begin(), angles.end());
        ASSERT_GE(angles.size(), 3u) << pixels;
        float widest = 0;
        for (size_t i = 0; i < angles.size(); ++i) {
            const float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * 3.14159265f;
            widest = std::max(widest, next - angles[i]);
        }
        EXPECT_LE(pixels / 2 * (1 - std::cos(widest / 2)), 1.0f) << pixels << " px";
        const size_t triangles = m.indices.size() / 3;
        EXPECT_GE(triangles, last) << pixels << " px";
        last = triangles;
        if (pixels <= 12) {
            EXPECT_LE(triangles, 100u) << pixels << " px";
        }
    }
    // Shapes without curves keep their one mesh.
    const MeshKey box = PlaceShape(MeshShape::Box, {1, 1, 1}).key;
    EXPECT_EQ(WithDetail(box, {5, 5, 5}), box);
}

// A rounded box's edges are cut by the corner radius on screen: a rounding of a few pixels is one flat
// cut across each edge, a few dozen triangles, and a larger one curves. The cut keeps the box closed:
// every edge of a triangle is shared by exactly two.
TEST(MeshLibrary, ARoundedBoxsEdgesAreCutForItsRadiusOnScreenAndStayClosed) {
    const MeshKey rounded = PlaceShape(MeshShape::RoundedBox, {1, 1, 1}, 0.2f).key;
    size_t last = 0;
    for (float pixels : {10.0f, 40.0f, 100.0f, 400.0f}) {
        const MeshKey key = WithDetail(rounded, {pixels, pixels, pixels});
        const MeshData m = BuildShape(key);
        const size_t triangles = m.indices.size() / 3;
        SCOPED_TRACE(testing::Message() << pixels << " px, detail " << key.detail << ", " << triangles);
        EXPECT_GE(triangles, last);
        last = triangles;
        if (pixels <= 10) {
            EXPECT_EQ(key.detail, 1);  // a 2-pixel rounding
            EXPECT_LE(triangles, 44u);
        }
        std::map<std::pair<Vec3Key, Vec3Key>, int> edges;
        auto at = [&](uint32_t i) {
            const MeshVertex& v = m.vertices[i];
            return Vec3Key{std::lround(v.px * 1e4f), std::lround(v.py * 1e4f), std::lround(v.pz * 1e4f)};
        };
        for (size_t i = 0; i < m.indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                Vec3Key a = at(m.indices[i + e]), b = at(m.indices[i + (e + 1) % 3]);
                if (a == b) continue;
                if (b < a) std::swap(a, b);
                ++edges[{a, b}];
            }
        for (const auto& [edge, count] : edges) ASSERT_EQ(count, 2);
    }
}

// The shadow map cuts a shape by its size in the map, within a couple of texels, and never finer than
// the screen already does.
TEST(MeshLibrary, TheShadowCutFollowsTheMapAndNeverRefinesTheScreens) {
    const MeshKey sphere = PlaceShape(MeshShape::Sphere, {1, 1, 1}).key;
    const MeshKey onScreen = WithDetail(sphere, {30, 30, 30});
    const MeshKey inMap = ShadowDetail(onScreen, {30, 30, 30});
    EXPECT_LT(BuildShape(inMap).indices.size(), BuildShape(onScreen).indices.size());
    EXPECT_EQ(ShadowDetail(WithDetail(sphere, {6, 6, 6}), {300, 300, 300}), WithDetail(sphere, {6, 6, 6}));
    const MeshKey rounded = WithDetail(PlaceShape(MeshShape::RoundedBox, {1, 1, 1}, 0.2f).key, {30, 30, 30});
    EXPECT_EQ(ShadowDetail(rounded, {30, 30, 30}).detail, 1);
    const MeshKey box = PlaceShape(MeshShape::Box, {1, 1, 1}).key;
    EXPECT_EQ(ShadowDetail(box, {2, 2, 2}), box);
}

// Shapes of nearly the same proportions share one mesh, so they batch; a different build does not.
TEST(MeshLibrary, NearlyEqualProportionsShareAMesh) {
    auto key = [](MeshShape s, Vec3 size, float r = 0) { return PlaceShape(s, size, r).key; };
    EXPECT_EQ(key(MeshShape::Box, {1, 2, 3}), key(MeshShape::Box, {5, 0.1f, 7}));
    EXPECT_EQ(key(MeshShape::Capsule, {1.30f, 3.00f, 1.30f}), key(MeshShape::Capsule, {1.36f, 3.0f, 1.36f}));
    EXPECT_EQ(key(MeshShape::Capsule, {0.5f, 1.15f, 0.5f}), key(MeshShape::Capsule, {1.0f, 2.3f, 1.0f}));
    EXPECT_NE(key(MeshShape::Capsule, {1, 2, 1}), key(MeshShape::Capsule, {1, 4, 1}));
    EXPECT_EQ(key(MeshShape::RoundedBox, {1, 1, 1}, 0.1f), key(MeshShape::RoundedBox, {2, 2, 2}, 0.2f));
    EXPECT_NE(key(MeshShape::RoundedBox, {1, 1, 1}, 0.1f), key(MeshShape::RoundedBox, {1, 1, 1}, 0.4f));
    // A radius too big for the smallest side is held to half of it: the shape stays closed.
    const MeshKey big = key(MeshShape::RoundedBox, {1, 0.2f, 1}, 5);
    EXPECT_EQ(big.b, 500);
}

TEST(MeshLibrary, NamesRoundTripAndUnknownOnesAreRefused) {
    for (MeshShape s :
         {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Cylinder, MeshShape::Capsule, MeshShape::Sphere,
          MeshShape::Cone, MeshShape::Wedge, MeshShape::Quad, MeshShape::Disc})
        EXPECT_EQ(MeshShapeFromName(MeshShapeName(s)), s);
    EXPECT_FALSE(MeshShapeFromName("box"));
    EXPECT_FALSE(MeshShapeFromName(""));
}

// The depth a rounded box lays ahead of its lit pass must never be in front of its own surface (the lit
// pass would miss it) and should cover its faces' flat middles, for thin, fully rounded and coarse boxes.
TEST(MeshLibrary, ARoundedBoxsDepthStandInLiesInsideItAndReachesItsFaces) {
    const MeshKey keys[] = {
        {MeshShape::RoundedBox, 30, 400, 60},  // a desk's top: thin, its edge rounded almost through
        {MeshShape::RoundedBox, 400, 400, 400},
        {MeshShape::RoundedBox, 100, 500, 100},     // round all across its height
        {MeshShape::RoundedBox, 100, 200, 300, 1},  // cut flat across its edges
        {MeshShape::RoundedBox, 30, 400, 60, 1},
        {MeshShape::RoundedBox, 100, 200, 300, 2},
    };
    for (const MeshKey& key : keys) {
        SCOPED_TRACE(testing::Message() << key.a << " " << key.b << " " << key.c << " detail " << key.detail);
        const MeshData box = BuildShape(key), stand = DepthStandIn(key);
        ASSERT_FALSE(stand.indices.empty());
        EXPECT_LT(stand.indices.size(), box.indices.size());
        Vec3 reach{0, 0, 0};
        for (const MeshVertex& v : stand.vertices) {
            const Vec3 p{v.px, v.py, v.pz};
            reach = {std::max(reach.x, std::fabs(p.x)), std::max(reach.y, std::fabs(p.y)),
                     std::max(reach.z, std::fabs(p.z))};
            // Inside every face of the (convex) rounded box.
            for (size_t i = 0; i + 2 < box.indices.size(); i += 3) {
                auto at = [&](size_t k) {
                    const MeshVertex& w = box.vertices[box.indices[i + k]];
                    return Vec3{w.px, w.py, w.pz};
                };
                const Vec3 a = at(0);
                Vec3 n = Vec3::Cross(at(1) - a, at(2) - a);
                if (n.magnitude() < 1e-9f) continue;
                if (Vec3::Dot(n, a) < 0) n = n * -1.0f;  // outwards: the centre is inside
                ASSERT_LE(Vec3::Dot(n.normalized(), p - a), 1e-5f) << p.x << " " << p.y << " " << p.z;
            }
        }
        EXPECT_GE(std::min({reach.x, reach.y, reach.z}), 0.45f);
    }
    // Any other shape, and a box without rounding, lays its depth with its own mesh.
    for (const MeshKey& key : {MeshKey{MeshShape::Box}, MeshKey{MeshShape::Sphere, 0, 0, 0, 8},
                               MeshKey{MeshShape::RoundedBox, 0, 100, 100}})
        EXPECT_EQ(DepthStandIn(key).indices, BuildShape(key).indices);
}

}  // namespace
