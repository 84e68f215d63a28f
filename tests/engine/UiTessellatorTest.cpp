#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiTessellator.h"
#include "engine/resources/Assets.h"

using namespace engine;

namespace {

std::filesystem::path DataDir() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

// Atlases and fonts come from the test data: UI/Atlas/Test (a 64x32 picture: "panel" 32x32 with 8-pixel
// borders, "bar" 32x16, "dot" 16x16) and Settings/fonts.json.
class UiTessellatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoots({DataDir()});
        SpriteAtlas::Reset();
        FontLibrary::Get().Reset();
    }
    void TearDown() override {
        SpriteAtlas::Reset();
        FontLibrary::Get().Reset();
        Assets::ResetRoots();
    }

    static UIDrawCommand Sprite(std::string name, Rect rect, std::string atlas = "Test") {
        UIDrawCommand c;
        c.kind = UIDrawCommand::Kind::Sprite;
        c.sprite = &SpriteAtlas::Find(atlas).Get(name);
        c.rect = rect;
        return c;
    }
    static UiBatch Build(const std::vector<UIDrawCommand>& commands) {
        UiBatch b;
        BuildUiBatch(commands, b);
        return b;
    }
};

struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;  // at (x0, y0) and (x1, y1)
};

// Quads in emission order: every two triangles share the first vertex of a four-vertex block.
std::vector<Quad> Quads(const UiBatch& b) {
    std::vector<Quad> out;
    for (size_t i = 0; i + 3 < b.vertices.size(); i += 4) {
        const UiVertex &a = b.vertices[i], &c = b.vertices[i + 2];
        out.push_back({a.x, a.y, c.x, c.y, a.u, a.v, c.u, c.v});
    }
    return out;
}

float TriangleArea(const UiBatch& b) {
    double area = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const UiVertex &p = b.vertices[b.indices[i]], &q = b.vertices[b.indices[i + 1]],
                       &r = b.vertices[b.indices[i + 2]];
        area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
    }
    return static_cast<float>(area);
}

}  // namespace

// Stretching a sliced sprite moves only its middle: the corner quads keep their pixel size and show the
// same corner of the picture, at any size and with the UI's scale applied to the borders.
TEST_F(UiTessellatorTest, SlicedCornersKeepTheirPixelSize) {
    struct Case {
        Rect rect;
        float pixelScale;
        float corner;  // expected corner size on screen
    };
    for (const Case& c : {Case{{10, 20, 32, 32}, 1, 8}, Case{{10, 20, 300, 90}, 1, 8},
                          Case{{0, 0, 500, 40}, 2, 16}, Case{{0, 0, 10, 10}, 1, 5}}) {
        auto cmd = Sprite("panel", c.rect);
        cmd.spriteType = 1;
        cmd.pixelScale = c.pixelScale;
        const auto quads = Quads(Build({cmd}));
        ASSERT_EQ(quads.size(), c.corner * 2 >= std::min(c.rect.width, c.rect.height) ? 4u : 9u)
            << "a squeezed sprite has no middle row or column";
        const Quad& bl = quads.front();
        const Quad& tr = quads.back();
        EXPECT_FLOAT_EQ(bl.x1 - bl.x0, c.corner);
        EXPECT_FLOAT_EQ(bl.y1 - bl.y0, c.corner);
        EXPECT_FLOAT_EQ(tr.x1 - tr.x0, c.corner);
        EXPECT_FLOAT_EQ(tr.y1 - tr.y0, c.corner);
        EXPECT_FLOAT_EQ(bl.x0, c.rect.xMin());
        EXPECT_FLOAT_EQ(tr.y1, c.rect.yMax());
        // Bottom-left corner of the picture: u 0..8/64, v from 32/32 (bottom row) up to 24/32.
        EXPECT_FLOAT_EQ(bl.u0, 0);
        EXPECT_FLOAT_EQ(bl.u1, 8.0f / 64);
        EXPECT_FLOAT_EQ(bl.v0, 1);
        EXPECT_FLOAT_EQ(bl.v1, 24.0f / 32);
        EXPECT_FLOAT_EQ(tr.u1, 32.0f / 64);
        EXPECT_FLOAT_EQ(tr.v1, 0);
    }
}

// A fill covers its amount of the rectangle, on the side its direction says, for every kind of fill.
TEST_F(UiTessellatorTest, FillsCoverTheirAmountOnTheRightSide) {
    const Rect r{100, 50, 200, 80};
    struct Case {
        int direction;
        bool invert;
        float amount;
        // A point that must be covered and one that must not (pixel positions).
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {0, false, 0.5f, {120, 90}, {280, 90}},   // horizontal from the left
        {0, true, 0.25f, {290, 90}, {120, 90}},   // inverted: from the right
        {1, false, 0.5f, {200, 60}, {200, 120}},  // vertical from the bottom
        {1, true, 0.5f, {200, 120}, {200, 60}},
        {2, false, 0.5f, {110, 125}, {290, 55}},  // radial 90 from the left edge, about the bottom-left
        {2, true, 0.5f, {290, 55}, {110, 125}},
        {3, false, 0.5f, {110, 100}, {290, 100}},  // radial 180 from the left, about the bottom middle
        {3, true, 0.5f, {290, 100}, {110, 100}},
        {4, false, 0.25f, {250, 110}, {150, 110}},  // radial 360 from twelve o'clock, clockwise
        {4, true, 0.25f, {150, 110}, {250, 110}},
        {4, false, 0.5f, {250, 60}, {150, 60}},
        {4, false, 0.75f, {150, 60}, {150, 110}},
        {4, false, 1.0f, {150, 110}, {0, 0}},
    };
    auto covers = [](const UiBatch& b, Vec2 p) {
        for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
            const UiVertex &a = b.vertices[b.indices[i]], &c = b.vertices[b.indices[i + 1]],
                           &d = b.vertices[b.indices[i + 2]];
            auto side = [&](const UiVertex& s, const UiVertex& t) {
                return (t.x - s.x) * (p.y - s.y) - (t.y - s.y) * (p.x - s.x);
            };
            const float s1 = side(a, c), s2 = side(c, d), s3 = side(d, a);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        auto cmd = Sprite("bar", r);
        cmd.spriteType = 2;
        cmd.fillDirection = c.direction;
        cmd.fillInvert = c.invert;
        cmd.fillAmount = c.amount;
        const UiBatch b = Build({cmd});
        const std::string what = "direction " + std::to_string(c.direction) + (c.invert ? " inverted" : "") +
                                 " amount " + std::to_string(c.amount);
        EXPECT_NEAR(TriangleArea(b), c.amount * r.width * r.height, 1.0f) << what;
        EXPECT_TRUE(covers(b, c.inside)) << what;
        EXPECT_FALSE(covers(b, c.outside)) << what;
        for (const UiVertex& v : b.vertices) {
            EXPECT_TRUE(v.x >= r.xMin() - 1e-3f && v.x <= r.xMax() + 1e-3f && v.y >= r.yMin() - 1e-3f &&
                        v.y <= r.yMax() + 1e-3f)
                << what;
            // uv follows position across the sprite's part of the picture ("bar" is u 0.5..1, v 0..0.5).
            EXPECT_NEAR(v.u, 0.5f + 0.5f * (v.x - r.xMin()) / r.width, 1e-4f) << what;
            EXPECT_NEAR(v.v, 0.5f * (1 - (v.y - r.yMin()) / r.height), 1e-4f) << what;
        }
    }
    for (float amount : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        for (int direction = 0; direction <= 4; ++direction) {
            auto empty = Sprite("bar", r);
            empty.spriteType = 2;
            empty.fillDirection = direction;
            empty.fillAmount = amount;
            EXPECT_TRUE(Build({empty}).indices.empty()) << "an empty fill draws nothing: " << amount;
        }
}

// Tint, alpha, the grey look and clipping reach the batch; neighbours with one look share one call.
TEST_F(UiTessellatorTest, LookAndClipArePassedOnAndMerged) {
    auto a = Sprite("dot", {0, 0, 10, 10});
    a.color = {1, 0.5f, 0, 0.25f};
    auto b = Sprite("bar", {20, 0, 10, 10});
    auto grey = Sprite("bar", {40, 0, 10, 10});
    grey.gray = true;
    auto clipped = grey;
    clipped.clipped = true;
    clipped.clip = {0, 0, 45, 45};
    const UiBatch batch = Build({a, b, grey, clipped});
    ASSERT_EQ(batch.calls.size(), 3u);
    EXPECT_EQ(batch.calls[0].indexCount, 12u) << "two sprites of one atlas and look are one call";
    EXPECT_EQ(batch.calls[0].image, &SpriteAtlas::Find("Test").image());
    EXPECT_TRUE(batch.calls[1].gray);
    EXPECT_TRUE(batch.calls[2].clipped);
    EXPECT_EQ(batch.calls[2].clip, (Rect{0, 0, 45, 45}));
    const UiVertex& v = batch.vertices[0];
    EXPECT_EQ((std::vector<int>{v.r, v.g, v.b, v.a}), (std::vector<int>{255, 128, 0, 64}));
}

// Bad atlases and sprite names show the checker placeholder and say so once, naming the file.
TEST_F(UiTessellatorTest, BadAtlasesAndSpritesDrawThePlaceholderAndSaySoOnce) {
    struct Case {
        std::string atlas, sprite, message;
    };
    const Case cases[] = {
        {"Nowhere", "panel", "UI/Atlas/Nowhere.png: not found"},
        {"Damaged", "panel", "Damaged.png: not a readable picture"},
        {"BadJson", "panel", "BadJson.json: sprite \"panel\" \"rect\" is not [x, y, w, h]"},
        {"Test", "no_such_sprite", "UI/Atlas/Test.json: no sprite \"no_such_sprite\""},
        {"../Settings", "x", "not an atlas name"},
    };
    for (const Case& c : cases) {
        SpriteAtlas::Reset();
        LogCapture log;
        const UiBatch b =
            Build({Sprite(c.sprite, {0, 0, 40, 40}, c.atlas), Sprite(c.sprite, {50, 0, 40, 40}, c.atlas)});
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.atlas << "/" << c.sprite;
        EXPECT_TRUE(log.Contains(c.message)) << log.Texts(LogLevel::Error)[0];
        ASSERT_EQ(b.calls.size(), 1u);
        EXPECT_EQ(b.calls[0].image, SpriteAtlas::Placeholder().image);
        EXPECT_EQ(b.calls[0].indexCount, 12u) << "both sprites are drawn";
    }
    // The checker is magenta and black, so it cannot pass for art.
    const Image& checker = *SpriteAtlas::Placeholder().image;
    std::set<std::vector<uint8_t>> colours;
    for (size_t i = 0; i < checker.rgba.size(); i += 4)
        colours.insert({checker.rgba[i], checker.rgba[i + 1], checker.rgba[i + 2], checker.rgba[i + 3]});
    EXPECT_EQ(colours, (std::set<std::vector<uint8_t>>{{255, 0, 255, 255}, {0, 0, 0, 255}}));
}

// The atlas picture is read through the real image loader as RGBA rows from the top: the panel's corner
// is red, its edge green, its middle blue, and the "bar" beside it yellow.
TEST_F(UiTessellatorTest, AtlasPixelsAreReadTopRowFirst) {
    const SpriteAtlas& atlas = SpriteAtlas::Find("Test");
    ASSERT_TRUE(atlas.loaded());
    const Image& im = atlas.image();
    ASSERT_EQ(im.width, 64);
    ASSERT_EQ(im.height, 32);
    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * im.width + x) * 4;
        return std::vector<int>{im.rgba[i], im.rgba[i + 1], im.rgba[i + 2], im.rgba[i + 3]};
    };
    EXPECT_EQ(at(1, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(16, 2), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(at(16, 16), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(40, 4), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(at(60, 28), (std::vector<int>{0, 0, 0, 0}));
    const auto& panel = atlas.Get("panel");
    EXPECT_EQ((std::vector<int>{panel.x, panel.y, panel.w, panel.h, panel.left, panel.bottom, panel.right,
                                panel.top}),
              (std::vector<int>{0, 0, 32, 32, 8, 8, 8, 8}));
}
