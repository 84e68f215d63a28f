#include <filesystem>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiRenderer.h"
#include "engine/resources/Assets.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetLayer.h"
#include "tests/engine/RenderFixture.h"

using namespace engine;
using rendertest::Frame;
using rendertest::Near;

namespace {

std::filesystem::path DataDir() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// UI widgets drawn by the real renderer on a 1280 x 720 window, so a UI unit is a pixel and the screen's
// centre is UI (0, 0). The test data's atlas "Test" holds "panel" (32x32: red 8-pixel corners, green
// edges, a blue middle) and "dot" (16x16 white); its fonts.json maps the fonts to installed faces.
class RenderUiTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Assets::SetRoots({DataDir()});
        SpriteAtlas::Reset();
        FontLibrary::Get().Reset();
        OpenWindow(1280, 720);
        root_ = Entity::Create("ScreenRoot");
        root_->AddComponent<ScreenRoot>();
        camera_ = Entity::Create("Camera", root_->transform());
        camera_->AddComponent<PointerRouter>();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        SpriteAtlas::Reset();
        FontLibrary::Get().Reset();
        Assets::ResetRoots();
    }

    Sprite* MakeSprite(const std::string& name, Vec2 at, int w, int h, Transform* parent = nullptr) {
        Entity* g = Entity::Create(name, parent ? parent : camera_->transform());
        g->transform()->SetLocalPosition({at.x, at.y, 0});
        auto* s = g->AddComponent<Sprite>();
        s->atlas = "Test";
        s->spriteName = name;
        s->width = w;
        s->height = h;
        return s;
    }
    Label* MakeLabel(const std::string& text, Vec2 at, int w, int h) {
        Entity* g = Entity::Create("Label", camera_->transform());
        g->transform()->SetLocalPosition({at.x, at.y, 0});
        auto* l = g->AddComponent<Label>();
        l->text = text;
        l->width = w;
        l->height = h;
        l->fontSize = 40;
        l->color = kWhite;
        return l;
    }
    // Screen pixel of a UI point.
    static int X(float ui) { return static_cast<int>(640 + ui); }
    static int Y(float ui) { return static_cast<int>(360 + ui); }

    // Pixels of the frame in [x0, x1) x [y0, y1) that differ from the background.
    static int Inked(const Frame& f, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(f.At(x, y), Camera::kDefaultBackground, 0.08f)) ++n;
        return n;
    }

    Entity* root_ = nullptr;
    Entity* camera_ = nullptr;
};

// A sliced sprite keeps its corners at their pixel size however it is stretched; only the middle grows.
TEST_F(RenderUiTest, ASlicedSpriteKeepsItsCorners) {
    auto* s = MakeSprite("panel", {0, 0}, 400, 200);
    s->type = SpriteType::Sliced;
    const Frame f = Draw();
    Keep(f, "sliced");
    const int x0 = X(-200), y0 = Y(-100), x1 = X(200), y1 = Y(100);
    EXPECT_TRUE(Near(f.At(x0 + 3, y0 + 3), kRed, 0.1f)) << "corner";
    EXPECT_TRUE(Near(f.At(x1 - 4, y1 - 4), kRed, 0.1f)) << "corner";
    EXPECT_TRUE(Near(f.At(x0 + 20, y0 + 3), kGreen, 0.1f)) << "edge right after the 8-pixel corner";
    EXPECT_TRUE(Near(f.At(x0 + 3, y0 + 20), kGreen, 0.1f)) << "edge above the corner";
    EXPECT_TRUE(Near(f.At(X(0), Y(0)), kBlue, 0.1f)) << "middle";
    // A simple sprite of the same size stretches its corners with the rest.
    s->type = SpriteType::Simple;
    EXPECT_TRUE(Near(Draw().At(x0 + 20, y0 + 3), kRed, 0.1f));
}

// A radial fill at one half covers half of the sprite, for each sweep.
TEST_F(RenderUiTest, AHalfFilledRadialSpriteCoversHalf) {
    for (UIFillDirection dir :
         {UIFillDirection::Radial90, UIFillDirection::Radial180, UIFillDirection::Radial360}) {
        auto* s = MakeSprite("dot", {0, 0}, 200, 200);
        s->type = SpriteType::Filled;
        s->fillDirection = dir;
        s->fillAmount = 0.5f;
        const Frame f = Draw();
        if (dir == UIFillDirection::Radial360) Keep(f, "radial");
        const int covered = Inked(f, X(-100), Y(-100), X(100), Y(100));
        EXPECT_NEAR(covered / 40000.0, 0.5, 0.03) << static_cast<int>(dir);
        EXPECT_EQ(Inked(f, X(-130), Y(-130), X(-101), Y(130)), 0) << "nothing left of the sprite";
        engine::Destroy(s->entity());
        loop_->Frame(1.0f / 60);
    }
}

// Korean, English and Japanese labels each put glyph pixels inside their rectangle and none outside.
TEST_F(RenderUiTest, LabelsInEveryLanguageInkOnlyTheirRectangle) {
    for (const char* text : {"안녕하세요 여러분", "Hello, office!", "こんにちは世界"}) {
        Label* l = MakeLabel(text, {0, 0}, 500, 60);
        l->overflow = TextOverflow::Clip;
        const Frame f = Draw();
        Keep(f, "label");
        EXPECT_GT(Inked(f, X(-250), Y(-30), X(250), Y(30)), 300) << text;
        const int outside = Inked(f, 0, 0, 1280, Y(-30)) + Inked(f, 0, Y(30), 1280, 720) +
                            Inked(f, 0, Y(-30), X(-250), Y(30)) + Inked(f, X(250), Y(-30), 1280, Y(30));
        EXPECT_EQ(outside, 0) << text;
        engine::Destroy(l->entity());
        loop_->Frame(1.0f / 60);
    }
}

// A colour run colours only its span: the red word comes first and nothing red follows it.
TEST_F(RenderUiTest, AColourRunColoursOnlyItsSpan) {
    Label* l = MakeLabel("[FF0000]RED[-] white", {0, 0}, 600, 60);
    l->markup = true;
    const Frame f = Draw();
    int redMaxX = -1, whiteMinX = 100000, reds = 0, whites = 0;
    for (int y = Y(-30); y < Y(30); ++y)
        for (int x = X(-300); x < X(300); ++x) {
            const Color c = f.At(x, y);
            if (c.r > 0.8f && c.g < 0.3f && c.b < 0.3f) {
                redMaxX = std::max(redMaxX, x);
                ++reds;
            } else if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
                whiteMinX = std::min(whiteMinX, x);
                ++whites;
            }
        }
    EXPECT_GT(reds, 50);
    EXPECT_GT(whites, 50);
    EXPECT_LT(redMaxX, whiteMinX);
}

// A clipping panel (what a scroll view is) shows only the part of its content inside its clip.
TEST_F(RenderUiTest, AScrollViewClipsItsContent) {
    Entity* view = Entity::Create("ScrollView", camera_->transform());
    auto* panel = view->AddComponent<WidgetLayer>();
    panel->clipping = true;
    panel->clipSize = {200, 100};
    MakeSprite("dot", {0, 0}, 600, 400, view->transform());
    const Frame f = Draw();
    Keep(f, "clip");
    EXPECT_TRUE(Near(f.At(X(0), Y(0)), kWhite, 0.05f));
    EXPECT_TRUE(Near(f.At(X(95), Y(45)), kWhite, 0.05f));
    EXPECT_EQ(Inked(f, X(110), Y(-60), X(300), Y(60)), 0) << "right of the clip";
    EXPECT_EQ(Inked(f, X(-100), Y(60), X(100), Y(200)), 0) << "above the clip";
}

// The grey look draws a sprite without colour.
TEST_F(RenderUiTest, TheGreyLookDrawsWithoutColour) {
    auto* s = MakeSprite("panel", {0, 0}, 200, 200);
    s->isGray = true;
    const Color c = Draw().At(X(0), Y(0));
    EXPECT_NEAR(c.r, c.b, 0.02f);
    EXPECT_NEAR(c.g, c.b, 0.02f);
    EXPECT_GT(c.b, 0.05f);
}

// An atlas frees its pixels once they are on the graphics card, keeps drawing from that texture, and a
// new window's context gets them from the file again.
TEST_F(RenderUiTest, TheAtlasFreesItsPixelsOnceUploadedAndANewWindowGetsThemBack) {
    MakeSprite("panel", {0, 0}, 200, 200);
    auto looksRight = [&](const Frame& f) {
        return Near(f.At(X(-100) + 3, Y(-100) + 3), kRed, 0.1f) && Near(f.At(X(0), Y(0)), kBlue, 0.1f);
    };
    EXPECT_TRUE(looksRight(Draw()));
    EXPECT_TRUE(SpriteAtlas::Find("Test").image().rgba.empty()) << "its pixels are freed after the upload";
    EXPECT_TRUE(looksRight(Draw())) << "drawn from the texture it keeps";
    OpenWindow(1280, 720);
    EXPECT_TRUE(looksRight(Draw())) << "a new context: the pixels come from the file again";
}

// A glyph page frees its pixels once uploaded; a glyph first drawn after that goes into the texture by
// itself and looks as it does when a new context gets the whole page drawn again.
TEST_F(RenderUiTest, AGlyphAddedAfterItsPageWentToTheCardDraws) {
    Label* l = MakeLabel("HH", {0, 0}, 500, 60);
    const Frame before = Draw();
    Font* font = FontLibrary::Get().Find("", 40);
    ASSERT_TRUE(font);
    const Font::Glyph& h = font->GetGlyph('H');
    ASSERT_TRUE(h.page);
    EXPECT_TRUE(h.page->rgba.empty()) << "the page's pixels are freed after the upload";

    l->text = "HHWW";
    const Frame added = Draw();
    EXPECT_EQ(font->GetGlyph('W').page, h.page) << "the new glyph shares the uploaded page";
    EXPECT_TRUE(h.page->rgba.empty()) << "written into the texture, not into a copy";
    EXPECT_TRUE(h.page->patches.empty());
    const int inkBefore = Inked(before, X(-250), Y(-30), X(250), Y(30));
    EXPECT_GT(Inked(added, X(-250), Y(-30), X(250), Y(30)), inkBefore * 3 / 2) << "the Ws draw";

    OpenWindow(1280, 720);
    const Frame redrawn = Draw();
    EXPECT_TRUE(redrawn.rgba == added.rgba) << "a new context draws the page again, Ws included";
    EXPECT_TRUE(h.page->rgba.empty());
}

// A picture is uploaded when first drawn and again only when its version moved.
TEST_F(RenderUiTest, AnImageIsUploadedOnlyWhenItsVersionMoves) {
    UiRenderer ui;
    std::string error;
    ASSERT_TRUE(ui.Init(&error)) << error;
    Image img;
    img.width = img.height = 2;
    img.rgba.assign(16, 255);
    img.version = 1;
    UiBatch batch;
    batch.vertices = {{0, 0, 0, 0}, {10, 0, 1, 0}, {10, 10, 1, 1}, {0, 10, 0, 1}};
    batch.indices = {0, 1, 2, 0, 2, 3};
    UiDrawCall call;
    call.image = &img;
    call.indexCount = 6;
    batch.calls.push_back(call);
    const Viewport v{0, 0, 1280, 720};
    auto uploads = [&] {
        RenderStats::Frame() = RenderStats{};
        ui.Draw(batch, v);
        ui.EndFrame();
        return RenderStats::Frame().textureUploads;
    };
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(uploads(), 0);
    img.version = 2;
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(uploads(), 0);
    // A picture whose pixels do not match its size is drawn as plain white, not read past its end.
    Image broken;
    broken.width = broken.height = 64;
    broken.rgba.assign(4, 0);
    batch.calls[0].image = &broken;
    EXPECT_EQ(uploads(), 0);
}

}  // namespace
