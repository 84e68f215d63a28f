#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiTessellator.h"
#include "engine/resources/Assets.h"
#include "engine/ui/Label.h"

using namespace engine;

namespace {

std::filesystem::path DataDir() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

// Fonts through the test data's Settings/fonts.json: the default is the installed CJK face, "Latin" is
// Noto Sans, "Missing" names a face nobody has and "Broken" a file that is not a font.
class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoots({DataDir()});
        FontLibrary::Get().Reset();
    }
    void TearDown() override {
        KeptText().clear();
        FontLibrary::Get().Reset();
        SpriteAtlas::Reset();
        Assets::ResetRoots();
    }

    struct Run {
        std::string text;
        Color color;
    };
    // A command only views its text; the fixture keeps the text for the test's length.
    struct Kept {
        std::vector<Run> runs;
        std::vector<UIDrawCommand::TextRun> views;
        std::string font;
    };
    static std::deque<Kept>& KeptText() {
        static std::deque<Kept> kept;
        return kept;
    }
    static UIDrawCommand LabelCommand(std::vector<Run> runs, Rect rect, int size = 26,
                                      std::string font = "") {
        Kept& k = KeptText().emplace_back(Kept{std::move(runs), {}, std::move(font)});
        for (const Run& r : k.runs) k.views.push_back({r.text, r.color});
        UIDrawCommand c;
        c.kind = UIDrawCommand::Kind::Label;
        c.runs = k.views;
        c.rect = rect;
        c.fontSize = size;
        c.font = k.font;
        c.alignment = 1;
        return c;
    }
    static UIDrawCommand LabelCommand(std::string text, Rect rect, int size = 26, std::string font = "") {
        return LabelCommand({{std::move(text), Color::white()}}, rect, size, std::move(font));
    }
    static UiBatch Build(const std::vector<UIDrawCommand>& commands) {
        UiBatch b;
        BuildUiBatch(commands, b);
        return b;
    }
};

struct Box {
    float x0, y0, x1, y1;
    uint8_t r, g, b;
};

// Every glyph quad of a batch, as its screen box and colour.
std::vector<Box> GlyphBoxes(const UiBatch& b) {
    std::vector<Box> out;
    for (const UiDrawCall& call : b.calls) {
        if (!call.alphaOnly) continue;
        for (uint32_t i = call.firstIndex; i < call.firstIndex + call.indexCount; i += 6) {
            const UiVertex &lo = b.vertices[b.indices[i]], &hi = b.vertices[b.indices[i + 2]];
            out.push_back({lo.x, lo.y, hi.x, hi.y, lo.r, lo.g, lo.b});
        }
    }
    return out;
}

// The tallest glyph quad of a batch: the size its text was drawn at.
float TallestGlyph(const UiBatch& b) {
    float h = 0;
    for (const Box& g : GlyphBoxes(b)) h = std::max(h, g.y1 - g.y0);
    return h;
}

bool Inside(const Box& g, const Rect& r) {
    return g.x0 >= r.xMin() && g.y0 >= r.yMin() && g.x1 <= r.xMax() && g.y1 <= r.yMax();
}

// Rows of glyphs, top first, by their vertical centre.
std::vector<std::vector<Box>> Lines(std::vector<Box> glyphs, float lineHeight) {
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Box& a, const Box& b) { return a.y0 + a.y1 > b.y0 + b.y1; });
    std::vector<std::vector<Box>> lines;
    for (const Box& g : glyphs) {
        const float mid = (g.y0 + g.y1) / 2;
        if (lines.empty() || (lines.back()[0].y0 + lines.back()[0].y1) / 2 - mid > lineHeight / 2)
            lines.emplace_back();
        lines.back().push_back(g);
    }
    return lines;
}

}  // namespace

// Korean, English and Japanese text is drawn as glyph quads on alpha-only glyph pages, every one inside
// the label's rectangle, however the text fits: short, shrunk to fit, or wrapped.
TEST_F(TextRenderTest, LabelsInEveryLanguageStayInsideTheirRectangle) {
    struct Case {
        std::string text;
        Rect rect;
        int alignment;
    };
    const Case cases[] = {
        {"시작하기", {100.5f, 200.25f, 200, 48}, 1},
        {"Start the game", {0, 0, 200, 48}, 0},
        {"ゲームスタート", {640, 360, 200, 48}, 2},
        {"오늘의 월급을 모두 가져가세요! 부장님을 조심하세요.", {10, 10, 300, 80}, 1},
        {"Collect every salary before the clock runs out, and mind the boss.", {10, 10, 260, 60}, 0},
        {"時間内に同僚の給料を集めましょう。部長に気をつけて！", {10, 10, 240, 60}, 2},
        {"A very long title that cannot fit", {0, 0, 90, 20}, 1},
        {"Bad \xff\xfe bytes \xe2\x82", {0, 0, 300, 48}, 1},  // damaged UTF-8 draws, it does not crash
    };
    for (const Case& c : cases) {
        auto cmd = LabelCommand(c.text, c.rect);
        cmd.alignment = c.alignment;
        const UiBatch b = Build({cmd});
        const auto glyphs = GlyphBoxes(b);
        EXPECT_GE(glyphs.size(), 4u) << c.text;
        for (const Box& g : glyphs)
            EXPECT_TRUE(Inside(g, c.rect)) << c.text << " glyph at " << g.x0 << "," << g.y0;
        for (const UiDrawCall& call : b.calls) {
            EXPECT_TRUE(call.alphaOnly) << c.text;
            EXPECT_NE(call.image, nullptr) << c.text;
        }
    }
}

// A colour run colours exactly the glyphs of its span, and changing colour does not move the text.
TEST_F(TextRenderTest, AColourRunColoursOnlyItsSpan) {
    const Rect r{0, 0, 400, 48};
    const UiBatch marked = Build(
        {LabelCommand({{"Pay ", Color::white()}, {"1,000", Color::red()}, {" won", Color::white()}}, r)});
    const UiBatch plain = Build({LabelCommand("Pay 1,000 won", r)});
    const auto glyphs = GlyphBoxes(marked), same = GlyphBoxes(plain);
    ASSERT_EQ(glyphs.size(), 11u) << "spaces draw nothing";
    ASSERT_EQ(same.size(), glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const bool red = i >= 3 && i < 8;  // "1,000"
        EXPECT_EQ(glyphs[i].g, red ? 0 : 255) << "glyph " << i;
        EXPECT_EQ(glyphs[i].r, 255) << "glyph " << i;
        EXPECT_FLOAT_EQ(glyphs[i].x0, same[i].x0) << "glyph " << i;
    }
}

// Long text wraps into lines no wider than the label, Latin and Korean at spaces, Japanese anywhere; each
// line sits at the side its alignment asks.
TEST_F(TextRenderTest, WrappingAndAlignment) {
    struct Case {
        std::string text;
        int alignment;
        size_t minLines;
    };
    const Rect r{20, 20, 220, 400};
    const Case cases[] = {
        {"Collect every salary before the clock runs out", 0, 3},
        {"Collect every salary before the clock runs out", 1, 3},
        {"Collect every salary before the clock runs out", 2, 3},
        {"오늘의 월급을 모두 가져가세요 부장님을 조심하세요", 0, 2},
        {"時間内に同僚の給料を集めましょう部長に気をつけて", 2, 2},
    };
    for (const Case& c : cases) {
        auto cmd = LabelCommand(c.text, r);
        cmd.alignment = c.alignment;
        const auto lines = Lines(GlyphBoxes(Build({cmd})), 26);
        ASSERT_GE(lines.size(), c.minLines) << c.text;
        for (const auto& line : lines) {
            float lo = 1e9f, hi = -1e9f;
            for (const Box& g : line) {
                lo = std::min(lo, g.x0);
                hi = std::max(hi, g.x1);
            }
            EXPECT_LE(hi - lo, r.width) << c.text;
            const float gapLeft = lo - r.xMin(), gapRight = r.xMax() - hi;
            // A few pixels of side bearing are allowed at the aligned edge.
            if (c.alignment == 0) {
                EXPECT_LE(gapLeft, 4) << c.text;
            } else if (c.alignment == 2) {
                EXPECT_LE(gapRight, 4) << c.text;
            } else {
                EXPECT_NEAR(gapLeft, gapRight, 4) << c.text;
            }
        }
    }
    // Korean keeps its words whole: every line of "가나다 라마바 사아자 ..." holds whole three-syllable
    // words.
    auto korean = LabelCommand("가나다 라마바 사아자 차카타 파하가", {0, 0, 150, 400});
    for (const auto& line : Lines(GlyphBoxes(Build({korean})), 26)) EXPECT_EQ(line.size() % 3, 0u);
    // "\n" always breaks, "\r\n" too, and the "\r" draws nothing.
    EXPECT_EQ(Lines(GlyphBoxes(Build({LabelCommand("A\nB\nC", {0, 0, 400, 400})})), 26).size(), 3u);
    const auto crlf = GlyphBoxes(Build({LabelCommand("A\r\nB\r\nC", {0, 0, 400, 400})}));
    EXPECT_EQ(crlf.size(), 3u);
    EXPECT_EQ(Lines(crlf, 26).size(), 3u);
}

// Text too big for its label shrinks by default, is cut off when clamped, and keeps its size otherwise.
TEST_F(TextRenderTest, OverflowShrinksOrClamps) {
    const Rect r{0, 0, 120, 40};
    const std::string text = "Collect every salary before the clock runs out";
    auto shrink = LabelCommand(text, r);
    auto clamp = shrink;
    clamp.overflow = static_cast<int>(TextOverflow::Clip);
    const auto shrunk = GlyphBoxes(Build({shrink})), clamped = GlyphBoxes(Build({clamp}));
    EXPECT_EQ(shrunk.size(), 39u) << "every letter is still there";
    EXPECT_LT(clamped.size(), shrunk.size()) << "lines that do not fit are dropped";
    EXPECT_GT(clamped.size(), 0u);
    for (const Box& g : clamped) EXPECT_TRUE(Inside(g, r));
    float tallest = 0;
    for (const Box& g : shrunk) tallest = std::max(tallest, g.y1 - g.y0);
    EXPECT_LT(tallest, 12) << "shrunk well below 26 pixels";
}

// Wrapped text with room for all its lines keeps its size at every width: a line broken to fit the box
// is measured by the same ink that decides whether the text fits, so the shrink never starts.
TEST_F(TextRenderTest, WrappedTextThatHasRoomNeverShrinks) {
    const char* texts[] = {"No more ads after a stage, and continues no longer need a video.",
                           "딱밤 스킬을 스테이지마다 2번 더 쓸 수 있습니다.",
                           "フロアに関係なくすべてのスキルが使え、やり直しても装備は外れません。"};
    for (const char* text : texts)
        for (int pixels : {9, 14})
            for (float width = 60; width <= 220; width += 1) {
                TextStyle style;
                style.pixelSize = pixels;
                style.width = width;
                style.height = 400;
                const TextLayout& t = TextLayout::Lay({text}, style);
                ASSERT_EQ(t.pixelSize, pixels) << text << " in " << width << " px at " << pixels;
                EXPECT_LE(t.width, static_cast<int>(width));
            }
}

// The second build of the same frame rasterises no glyph and leaves every glyph page as it was.
TEST_F(TextRenderTest, ASteadyFrameRasterisesNothing) {
    const std::vector<UIDrawCommand> frame{LabelCommand("시작하기", {0, 0, 200, 48}),
                                           LabelCommand("Start 123", {0, 60, 200, 48}),
                                           LabelCommand("ゲーム", {0, 120, 200, 48}, 40)};
    RenderStats::Frame().glyphsRasterised = 0;
    const UiBatch first = Build(frame);
    EXPECT_GT(RenderStats::Frame().glyphsRasterised, 10);
    std::map<const Image*, uint64_t> versions;
    for (const UiDrawCall& c : first.calls) versions[c.image] = c.image->version;
    RenderStats::Frame().glyphsRasterised = 0;
    const UiBatch second = Build(frame);
    EXPECT_EQ(RenderStats::Frame().glyphsRasterised, 0);
    for (const auto& [image, version] : versions) EXPECT_EQ(image->version, version);
    EXPECT_EQ(second.vertices.size(), first.vertices.size());
}

// Shaping uses the font's kerning, and labels measure with the real advances: narrow letters make a
// narrow label, which an estimate by character count cannot tell apart.
TEST_F(TextRenderTest, LabelsMeasureWithRealMetrics) {
    Font* latin = FontLibrary::Get().Find("Latin", 40);
    ASSERT_NE(latin, nullptr);
    std::vector<Font::Placed> pair, a, v;
    const float together = latin->Shape("AV", pair);
    const float apart = latin->Shape("A", a) + latin->Shape("V", v);
    EXPECT_LT(together, apart - 1) << "A and V kern together";

    Label label;
    label.fontSize = 30;
    label.autoResize = true;
    label.SetText("iiiiii");
    const int narrow = label.width;
    label.SetText("WWWWWW");
    EXPECT_GT(label.width, narrow * 2);
    EXPECT_GT(label.height, 30) << "a line is taller than the font size";
    // A label that follows its height wraps at its width and grows downwards.
    Label para;
    para.fontSize = 26;
    para.width = 150;
    para.overflow = TextOverflow::FitHeight;
    para.SetText("Collect every salary before the clock runs out");
    EXPECT_EQ(para.width, 150);
    EXPECT_GT(para.height, 3 * 26);
}

// A font that is not installed or does not open falls back to another, says so once, and the label is
// still drawn.
TEST_F(TextRenderTest, MissingOrBrokenFontsFallBackAndSaySoOnce) {
    struct Case {
        std::string font;
        LogLevel level;
        std::string message;
    };
    const Case cases[] = {
        {"Missing", LogLevel::Warning, "\"Desk Raid Nonexistent Face\", which is not installed"},
        {"Broken", LogLevel::Error, "Fonts/Broken.ttf"},
        {"Gone", LogLevel::Error, "Fonts/Nowhere.ttf: not found"},
        {"NoSuchName", LogLevel::Warning, "names no font \"NoSuchName\""},
    };
    for (const Case& c : cases) {
        FontLibrary::Get().Reset();
        LogCapture log;
        const UiBatch b = Build({LabelCommand("Start", {0, 0, 200, 48}, 26, c.font),
                                 LabelCommand("Start", {0, 60, 200, 48}, 30, c.font),
                                 LabelCommand("시작", {0, 120, 200, 48}, 26, c.font)});
        EXPECT_EQ(GlyphBoxes(b).size(), 12u) << c.font;
        EXPECT_EQ(log.lines().size(), 1u) << c.font;
        EXPECT_EQ(log.Count(c.level), 1) << c.font;
        EXPECT_TRUE(log.Contains(c.message)) << c.font;
    }
    // Korean in a Latin-only face comes from the fallback rather than as empty boxes.
    const auto mixed = GlyphBoxes(Build({LabelCommand("OK 확인", {0, 0, 300, 48}, 26, "Latin")}));
    EXPECT_EQ(mixed.size(), 4u);
}

// A label growing frame by frame (a window popping in) rasterises a few sizes, not every size it passes
// through; once it holds still it is drawn at its exact size, and from then on rasterises nothing.
TEST_F(TextRenderTest, AScalingLabelRasterisesFewSizes) {
    auto frame = [](int size) {
        UIDrawCommand c = LabelCommand("Pop in 123", {0, 0, 400, 60}, size);
        c.widgetId = 1;  // one widget, drawn frame after frame
        return Build({c});
    };
    RenderStats::Frame().glyphsRasterised = 0;
    for (int size = 1; size <= 30; ++size) frame(size);
    const int growing = RenderStats::Frame().glyphsRasterised;
    EXPECT_LT(growing, 8 * 9) << "at most a handful of sizes of nine glyphs";
    UiBatch still;
    for (int i = 0; i < 10; ++i) still = frame(30);
    EXPECT_FLOAT_EQ(TallestGlyph(still),
                    TallestGlyph(Build({LabelCommand("Pop in 123", {0, 0, 400, 60}, 30)})))
        << "held still, it is drawn at its own size";
    RenderStats::Frame().glyphsRasterised = 0;
    for (int size = 30; size >= 1; --size) frame(size);  // and popping out again
    EXPECT_EQ(RenderStats::Frame().glyphsRasterised, 0);
}

// A label that a tween grows into place (told the size it ends at) rasterises that one size and is laid
// out once; when the tween ends it is exactly the label drawn at that size without any tween.
TEST_F(TextRenderTest, AGrowingLabelIsLaidOutOnceAtTheSizeItEndsAt) {
    const Rect end{0, 0, 400, 60};
    auto frame = [&](float scale) {
        UIDrawCommand c =
            LabelCommand("Pop in 123", {end.x * scale, end.y * scale, end.width * scale, end.height * scale},
                         static_cast<int>(30 * scale + 0.5f));
        c.widgetId = 2;
        if (scale < 1) {
            c.grownFontSize = 30;
            c.growth = 1 / scale;
        }
        return Build({c});
    };
    RenderStats::Frame().glyphsRasterised = 0;
    const UiBatch alone = Build({LabelCommand("Pop in 123", end, 30)});
    const int oneSize = RenderStats::Frame().glyphsRasterised;
    ASSERT_GT(oneSize, 0);
    RenderStats::Frame().glyphsRasterised = 0;
    float lastHeight = 0;
    for (float scale = 0.5f; scale < 1; scale += 0.05f) {
        const UiBatch b = frame(scale);
        EXPECT_GT(TallestGlyph(b), lastHeight) << "drawn scaled as it grows, at " << scale;
        lastHeight = TallestGlyph(b);
    }
    EXPECT_EQ(RenderStats::Frame().glyphsRasterised, 0) << "only the size it ends at, already drawn";
    const auto still = GlyphBoxes(frame(1));
    const auto expected = GlyphBoxes(alone);
    ASSERT_EQ(still.size(), expected.size());
    for (size_t i = 0; i < still.size(); ++i) {
        EXPECT_FLOAT_EQ(still[i].x0, expected[i].x0);
        EXPECT_FLOAT_EQ(still[i].y0, expected[i].y0);
        EXPECT_FLOAT_EQ(still[i].x1, expected[i].x1);
        EXPECT_FLOAT_EQ(still[i].y1, expected[i].y1);
    }
}

// A label shrunk to fit whose text changes (a clock) starts from the size it had last time; whether the
// text grows, shrinks or stays as wide, it ends at the size a label seeing the text for the first time
// does.
TEST_F(TextRenderTest, AShrunkLabelWhoseTextChangesFitsLikeANewOne) {
    const Rect box{0, 0, 120, 40};
    for (const char* text : {"01:59", "01:58", "01:51", "11:11", "1:00:00 left", "9", "00:00", "WWWW:WW"}) {
        UIDrawCommand kept = LabelCommand(text, box, 36);
        kept.widgetId = 3;  // one label, its text changing
        const auto again = GlyphBoxes(Build({kept}));
        const auto fresh = GlyphBoxes(Build({LabelCommand(text, box, 36)}));
        ASSERT_EQ(again.size(), fresh.size()) << text;
        for (size_t i = 0; i < again.size(); ++i) {
            EXPECT_FLOAT_EQ(again[i].x0, fresh[i].x0) << text;
            EXPECT_FLOAT_EQ(again[i].y1 - again[i].y0, fresh[i].y1 - fresh[i].y0) << text;
        }
    }
}

// A damaged font settings file is named once and labels are still drawn with a font fontconfig offers.
TEST_F(TextRenderTest, ADamagedSettingsFileIsNamedAndTextStillDraws) {
    Assets::SetRoots({DataDir() / "BrokenSettings"});
    FontLibrary::Get().Reset();
    LogCapture log;
    const auto glyphs = GlyphBoxes(
        Build({LabelCommand("Start", {0, 0, 200, 48}), LabelCommand("Start", {0, 60, 200, 48}, 30)}));
    EXPECT_EQ(glyphs.size(), 10u);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("BrokenSettings/Settings/fonts.json")) << log.Texts(LogLevel::Error)[0];
}

// Every size of a font is drawn from one face read once: a label shown at many sizes (shrinking to fit,
// a window's tween) opens no file after the first, and its pages hold one byte a pixel.
TEST_F(TextRenderTest, EverySizeOfAFontSharesOneFaceReadOnce) {
    FontLibrary& fonts = FontLibrary::Get();
    Build({LabelCommand("Start 시작", {0, 0, 300, 48}, 26),
           LabelCommand("Start", {0, 60, 300, 48}, 26, "Latin")});
    const int opened = fonts.facesOpened();
    EXPECT_GE(opened, 1);
    EXPECT_LE(opened, 2) << "the CJK face serves the default and the fallback";
    for (int size = 6; size <= 60; size += 3) {
        const UiBatch b =
            Build({LabelCommand("Start 시작 to the far end of a long line", {0, 0, 240, 40}, size),
                   LabelCommand("Start", {0, 60, 300, 48}, size, "Latin")});
        for (const UiDrawCall& call : b.calls) {
            if (!call.alphaOnly) continue;
            ASSERT_NE(call.image, nullptr);
            EXPECT_EQ(call.image->format, Image::Format::Coverage);
            EXPECT_EQ(call.image->rgba.size(), static_cast<size_t>(call.image->width) * call.image->height);
        }
    }
    EXPECT_EQ(fonts.facesOpened(), opened);
    EXPECT_GT(fonts.sizesOpen(), 10u);
}

// A size no label has drawn for a while goes with its pages and the layouts that pointed into it; the
// sizes in use stay, and the dropped one comes back the same when a label needs it again.
TEST_F(TextRenderTest, IdleSizesAreDroppedAndComeBackTheSame) {
    FontLibrary& fonts = FontLibrary::Get();
    const UIDrawCommand small = LabelCommand("Salary 1,250", {0, 0, 300, 48}, 20);
    const UIDrawCommand large = LabelCommand("Salary 1,250", {0, 60, 300, 48}, 30);
    const auto before = GlyphBoxes(Build({small}));
    Build({large});
    const size_t both = fonts.sizesOpen();
    const int opened = fonts.facesOpened();
    std::vector<Box> steady;
    for (uint64_t frame = 0; frame < FontLibrary::kIdleFrames + 120; ++frame) {
        steady = GlyphBoxes(Build({large}));
        fonts.EndFrame();
    }
    EXPECT_LT(fonts.sizesOpen(), both);
    EXPECT_EQ(GlyphBoxes(Build({large})).size(), steady.size()) << "the size in use stays";
    const auto again = GlyphBoxes(Build({small}));
    ASSERT_EQ(again.size(), before.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_FLOAT_EQ(again[i].x0, before[i].x0);
        EXPECT_FLOAT_EQ(again[i].y1, before[i].y1);
    }
    EXPECT_EQ(fonts.facesOpened(), opened) << "a size coming back opens no file";
}
