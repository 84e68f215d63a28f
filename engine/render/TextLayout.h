#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

// What a label does with text that does not fit its box: shrink the font until it fits, cut off what
// sticks out, or let the box follow the text (both ways, or the height only, wrapping at the width).
enum class TextOverflow { Shrink, Clip, Fit, FitHeight };

// Lays out a label's text in a box: shaped lines, word wrap, alignment and overflow. The result is the
// ink box of every glyph in whole pixels, so labels are sharp and a glyph that fits stays inside.
//
//   TextStyle style{.font = "", .pixelSize = 26, .width = 200, .height = 48};
//   const TextLayout& t = TextLayout::Lay(runs, style);    // cached by text and style
//   for (auto& g : t.glyphs) ...                             // g.x, g.y from the box's bottom-left
//
// Rules worth knowing before touching it:
// - Lines break at spaces and between Chinese or Japanese characters; a word wider than the box breaks
//   where it must. "\n" always breaks. Text is centred vertically in the box.
// - The runs are the label's colour runs; each glyph knows its run, and a colour change never changes
//   the layout (kerning runs across it).
// - Code points the named font lacks come from the fallback font.
// - Layouts are cached; a cached layout points into its fonts, so FontLibrary::Reset clears the cache
//   and a font the library drops takes its layouts with it.
struct TextStyle {
    std::string_view font;
    int pixelSize = 24;
    float width = 0, height = 0;  // the box; width 0 = no wrapping
    int alignment = 1;            // 0 left, 1 centre, 2 right
    TextOverflow overflow = TextOverflow::Shrink;
    bool multiLine = true;
    bool coarse = false;  // shrink only to a few sizes (8, 12, 16, 24, 32, 48, ...), for text being scaled
};

class TextLayout {
public:
    struct Glyph {
        const Font::Glyph* glyph = nullptr;
        int x = 0, y = 0;  // bottom-left of the ink box, pixels from the box's bottom-left, y up
        int w = 0, h = 0;
        int run = 0;
    };
    std::vector<Glyph> glyphs;
    int width = 0, height = 0;  // the laid-out text's extent
    int pixelSize = 0;          // after shrinking
    int lines = 0;
    bool hasFont = false;  // false: no font loads at all
    Font* fonts[2] = {};   // the named font and the fallback: the glyphs point into these

    static const TextLayout& Lay(const std::vector<std::string_view>& runs, const TextStyle& style);
    // The same into a layout the caller keeps (one per label): laid out again only when the text or
    // style changes, into the same buffers, so a label whose text changes every frame allocates nothing
    // once its glyphs exist. Valid until the next call with the same `kept`.
    static const TextLayout& Lay(const std::vector<std::string_view>& runs, const TextStyle& style,
                                 struct KeptLayout& kept);
    // Size of the text without a box (labels that follow their text, measuring).
    static const TextLayout& Measure(std::string_view text, const TextStyle& style);
    static void ClearCache();
    // Drops the cached layouts that use a font `gone` says is going away.
    static void ForgetFonts(const std::function<bool(const Font*)>& gone);

private:
    // `rasterise` off measures with outline bounds only: trying sizes must not fill glyph pages. Lays out
    // into `out`, reusing its buffers.
    static void Build(const std::vector<std::string_view>& runs, const TextStyle& style, int pixelSize,
                      bool rasterise, TextLayout& out);
    // The size a shrinking style ends at; `hint`, when not 0, is the size tried first (the last answer).
    static int SizeFor(const std::vector<std::string_view>& runs, const TextStyle& style, int hint = 0);
};

// A label's own layout and what it was laid out for; stale once fonts are dropped or reset.
struct KeptLayout {
    TextLayout layout;
    std::string key;
    uint64_t generation = 0;
};

}  // namespace engine
