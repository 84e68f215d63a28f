#include "engine/render/TextLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

constexpr size_t kCacheLimit = 2048;

std::unordered_map<std::string, TextLayout>& Cache() {
    static std::unordered_map<std::string, TextLayout> cache;
    return cache;
}

// The code point at s[i], advancing i; malformed bytes decode as U+FFFD one at a time.
uint32_t Decode(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Checks the length before reading, so a sequence cut off at the end of the text is treated as
    // malformed instead of read past.
    auto cont = [&](size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
        cp = c;
    } else if (c >= 0xF0 && cont(1) && cont(2) && cont(3)) {
        cp = ((c & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        n = 4;
    } else if (c >= 0xE0 && c < 0xF0 && cont(1) && cont(2)) {
        // The bytes E3 81 82 give 0x3000 | 0x40 | 0x02, which is U+3042.
        cp = ((c & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
        n = 3;
    } else if (c >= 0xC0 && c < 0xE0 && cont(1)) {
        cp = ((c & 0x1Fu) << 6) | bits(1);
        n = 2;
    }
    i += n;
    return cp;
}

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Chinese and Japanese break between any two characters; Korean, like Latin, at spaces.
bool IsIdeographic(uint32_t cp) {
    // The excluded range holds Hangul compatibility letters, which follow the Korean rule of
    // breaking at spaces.
    return (cp >= 0x2E80 && cp <= 0x9FFF && !(cp >= 0x3130 && cp <= 0x318F)) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Closing punctuation and small kana never start a line.
bool NoBreakBefore(uint32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0x300D:
        case 0x300F:
        case 0xFF09:
        case 0x3011:
        case 0x30FC:
        case 0x3063:
        case 0x30C3:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case '.':
        case ',':
        case '!':
        case '?':
        case ')':
        case ':':
        case ';':
            return true;
        default:
            return false;
    }
}

// A shaped character with the font that shaped it, since one line can mix the main font and the
// fallback.
struct Item {
    Font* font;
    Font::Placed p;
};

// Bumped whenever fonts may have gone: kept layouts laid out before it point into them and are redone.
uint64_t generation = 1;

// The fallback font by size: looking it up in the library builds path strings every time.
std::vector<std::pair<int, Font*>>& Fallbacks() {
    static std::vector<std::pair<int, Font*>> fallbacks;
    return fallbacks;
}

Font* FallbackFor(int pixelSize) {
    for (const auto& [size, font] : Fallbacks())
        if (size == pixelSize) return font;
    Font* f = FontLibrary::Get().Fallback(pixelSize);
    Fallbacks().emplace_back(pixelSize, f);
    return f;
}

// Scratch for Build, kept between calls: laying out allocates nothing once these have grown.
struct Scratch {
    std::string text;
    std::vector<uint32_t> runEnds;
    std::vector<Item> items;                       // every paragraph's, in order
    std::vector<std::pair<size_t, size_t>> lines;  // [first, end) into items
    std::vector<Font::Placed> shaped;
};

void MakeKey(const std::vector<std::string_view>& runs, const TextStyle& style, std::string& key) {
    key.clear();
    key += style.font;
    fmt::format_to(std::back_inserter(key), "\x1f{},{},{},{},{}{}{}", style.pixelSize,
                   static_cast<int>(std::floor(style.width)), static_cast<int>(std::floor(style.height)),
                   style.alignment, static_cast<int>(style.overflow), style.multiLine ? 'm' : 's',
                   style.coarse ? "c" : "");
    for (auto r : runs) {
        key += '\x1f';
        key += r;
    }
}

}  // namespace

void TextLayout::ClearCache() {
    Cache().clear();
    Fallbacks().clear();
    ++generation;
}

void TextLayout::ForgetFonts(const std::function<bool(const Font*)>& gone) {
    std::erase_if(Cache(), [&](const auto& kv) {
        return (kv.second.fonts[0] && gone(kv.second.fonts[0])) ||
               (kv.second.fonts[1] && gone(kv.second.fonts[1]));
    });
    std::erase_if(Fallbacks(), [&](const auto& f) { return f.second && gone(f.second); });
    ++generation;
}

void TextLayout::Build(const std::vector<std::string_view>& runs, const TextStyle& style, int pixelSize,
                       bool rasterise, TextLayout& out) {
    out.glyphs.clear();
    out.width = out.height = out.lines = 0;
    out.hasFont = false;
    out.fonts[0] = out.fonts[1] = nullptr;
    out.pixelSize = pixelSize;
    if (runs.empty()) return;
    FontLibrary& library = FontLibrary::Get();
    Font* font = library.Find(style.font, pixelSize);
    if (!font) return;
    out.hasFont = true;
    Font* fallback = FallbackFor(pixelSize);
    out.fonts[0] = font;
    out.fonts[1] = fallback;

    static Scratch scratch;
    std::string& text = scratch.text;
    std::vector<uint32_t>& runEnds = scratch.runEnds;
    text.clear();
    runEnds.clear();
    for (auto r : runs) {
        text += r;
        runEnds.push_back(static_cast<uint32_t>(text.size()));
    }

    const bool wrap = style.multiLine && style.overflow != TextOverflow::Fit && style.width >= 1;
    const float wrapWidth = std::floor(style.width);
    auto& lines = scratch.lines;
    auto& all = scratch.items;
    auto& shaped = scratch.shaped;
    lines.clear();
    all.clear();

    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const size_t after = end + 1;
        if (end > start && text[end - 1] == '\r') --end;  // text edited on Windows
        // Shape the paragraph in stretches of one font each.
        const size_t base = all.size();
        float pen = 0;
        for (size_t i = start; i < end;) {
            const size_t segment = i;
            Font* f = nullptr;
            while (i < end) {
                size_t next = i;
                const uint32_t cp = Decode(text, next);
                Font* want = font->Provides(cp) || !fallback || !fallback->Provides(cp) ? font : fallback;
                if (f && want != f) break;
                f = want;
                i = next;
            }
            shaped.clear();
            pen = f->Shape(std::string_view(text).substr(segment, i - segment), shaped, pen,
                           static_cast<uint32_t>(segment));
            for (const auto& p : shaped) all.push_back({f, p});
        }
        // Greedy line breaking, in the paragraph's items.
        const size_t count = all.size() - base;
        auto item = [&](size_t i) -> const Item& { return all[base + i]; };
        size_t lineStart = 0;
        size_t lastBreak = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t cp = item(i).p.codepoint;
            if (i > lineStart) {
                const uint32_t prev = item(i - 1).p.codepoint;
                if (!IsSpace(cp) && !NoBreakBefore(cp) &&
                    (IsSpace(prev) || IsIdeographic(prev) || IsIdeographic(cp)))
                    lastBreak = i;
            }
            if (!wrap || IsSpace(cp) || i == lineStart) continue;
            // The line's extent as the fit test measures it: ink as well as advances, so a line broken
            // to fit the box does fit, and shrinking is only ever asked for by text that has no room.
            const Item& first = item(lineStart);
            const Item& last = item(i);
            const Font::Glyph& a = first.font->Bounds(first.p.codepoint);
            const Font::Glyph& b = last.font->Bounds(last.p.codepoint);
            const float left = first.p.x + static_cast<float>(std::min(0, a.w > 0 ? a.left : 0));
            const float right = std::max(last.p.x + last.p.advance,
                                         last.p.x + static_cast<float>(b.w > 0 ? b.left + b.w : 0)) +
                                0.5f - left;  // rounded the way glyphs are placed
            if (right <= wrapWidth) continue;
            const size_t cut = lastBreak > lineStart ? lastBreak : i;
            lines.emplace_back(base + lineStart, base + cut);
            lineStart = cut;
            while (lineStart < count && IsSpace(item(lineStart).p.codepoint)) ++lineStart;
            lastBreak = lineStart;
            i = lineStart == 0 ? 0 : lineStart - 1;
            if (lineStart >= count) break;
        }
        lines.emplace_back(base + std::min(lineStart, count), base + count);
        start = after;
    }

    // Place lines: y up, the first line's top at 0. Each line's glyphs are a stretch of out.glyphs.
    struct Line {
        size_t first, count;
        int minX, maxX;
    };
    static std::vector<Line> placed;
    placed.clear();
    const int ascent = font->ascent(), descent = font->descent(), lineHeight = font->lineHeight();
    int top = 0, bottom = -((static_cast<int>(lines.size()) - 1) * lineHeight + ascent + descent);
    for (size_t k = 0; k < lines.size(); ++k) {
        const auto [lineFirst, lineEnd] = lines[k];
        size_t used = lineEnd - lineFirst;
        while (used > 0 && IsSpace(all[lineFirst + used - 1].p.codepoint))
            --used;  // trailing spaces take no room
        Line l{out.glyphs.size(), 0, 0, 0};
        const int baseline = -ascent - static_cast<int>(k) * lineHeight;
        const float x0 = lineEnd == lineFirst ? 0 : all[lineFirst].p.x;
        for (size_t i = 0; i < used; ++i) {
            const Item& it = all[lineFirst + i];
            const int pen = static_cast<int>(std::lround(it.p.x - x0));
            l.maxX = std::max(l.maxX, static_cast<int>(std::lround(it.p.x + it.p.advance - x0)));
            const Font::Glyph& g =
                rasterise ? it.font->GetGlyph(it.p.codepoint) : it.font->Bounds(it.p.codepoint);
            if (g.w <= 0) continue;
            Glyph out1;
            out1.glyph = rasterise ? &g : nullptr;
            out1.w = g.w;
            out1.h = g.h;
            out1.x = pen + g.left;
            out1.y = baseline + g.top - g.h;
            out1.run = static_cast<int>(std::upper_bound(runEnds.begin(), runEnds.end(), it.p.byte) -
                                        runEnds.begin());
            out1.run = std::min(out1.run, static_cast<int>(runEnds.size()) - 1);
            l.minX = std::min(l.minX, out1.x);
            l.maxX = std::max(l.maxX, out1.x + g.w);
            top = std::max(top, out1.y + g.h);
            bottom = std::min(bottom, out1.y);
            out.glyphs.push_back(out1);
        }
        l.count = out.glyphs.size() - l.first;
        placed.push_back(l);
        out.width = std::max(out.width, l.maxX - l.minX);
    }
    out.height = top - bottom;
    out.lines = static_cast<int>(placed.size());

    // Into the box: lines aligned, the block centred vertically (from the top when clamped). Glyphs cut
    // off are dropped in place: a kept glyph only ever moves towards the front.
    const int boxW = style.width >= 1 ? static_cast<int>(std::floor(style.width)) : out.width;
    const int boxH = style.height >= 1 ? static_cast<int>(std::floor(style.height)) : out.height;
    const bool clamp = style.overflow == TextOverflow::Clip;
    const int shiftY = clamp && out.height > boxH ? boxH - top : (boxH - out.height) / 2 - bottom;
    size_t kept = 0;
    for (const Line& l : placed) {
        const int lineW = l.maxX - l.minX;
        const int shiftX = (style.alignment == 0   ? 0
                            : style.alignment == 2 ? boxW - lineW
                                                   : (boxW - lineW) / 2) -
                           l.minX;
        for (size_t i = l.first; i < l.first + l.count; ++i) {
            Glyph g = out.glyphs[i];
            g.x += shiftX;
            g.y += shiftY;
            if (clamp && (g.x < 0 || g.y < 0 || g.x + g.w > boxW || g.y + g.h > boxH)) continue;
            out.glyphs[kept++] = g;
        }
    }
    out.glyphs.resize(kept);
}

int TextLayout::SizeFor(const std::vector<std::string_view>& runs, const TextStyle& style, int hint) {
    const float w = std::floor(style.width), h = std::floor(style.height);
    static TextLayout probe;  // kept: trying sizes allocates nothing once it has grown
    auto fits = [&](int size) {
        Build(runs, style, size, false, probe);
        return (w < 1 || probe.width <= w) && (h < 1 || probe.height <= h);
    };
    int size = style.pixelSize;
    if (style.overflow != TextOverflow::Shrink) return size;
    if (!fits(size) && probe.hasFont) {
        // The largest size that fits; wrapping makes the fit jump, so search rather than scale. A label
        // whose text changes (a clock) mostly keeps the size it shrank to last time: when that still fits
        // and the next size up does not, it is what the search would find (a larger size never fits where
        // a smaller one does not), for two tries instead of six, each at a size whose new glyphs must be
        // measured.
        if (hint >= 1 && hint < style.pixelSize && fits(hint) &&
            (hint + 1 == style.pixelSize || !fits(hint + 1))) {
            size = hint;
        } else {
            int lo = 1, hi = style.pixelSize - 1;
            size = 1;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (fits(mid)) {
                    size = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
    }
    if (style.coarse)
        for (int step : {256, 192, 128, 96, 64, 48, 32, 24, 16, 12, 8})
            if (step <= size) {
                size = step;
                break;
            }
    return size;
}

const TextLayout& TextLayout::Lay(const std::vector<std::string_view>& runs, const TextStyle& style) {
    // One key buffer, reused: looking up a cached layout in a steady frame allocates nothing.
    static std::string key;
    MakeKey(runs, style, key);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        FontLibrary::Get().Touch(it->second.fonts[0]);
        FontLibrary::Get().Touch(it->second.fonts[1]);
        return it->second;
    }
    if (cache.size() >= kCacheLimit) cache.clear();
    TextLayout t;
    Build(runs, style, SizeFor(runs, style), true, t);
    return cache.emplace(key, std::move(t)).first->second;
}

const TextLayout& TextLayout::Lay(const std::vector<std::string_view>& runs, const TextStyle& style,
                                  KeptLayout& kept) {
    static std::string key;
    MakeKey(runs, style, key);
    if (kept.generation != generation || kept.key != key) {
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end())
            kept.layout = it->second;  // copied into the kept buffers
        else
            Build(runs, style, SizeFor(runs, style, kept.layout.hasFont ? kept.layout.pixelSize : 0), true,
                  kept.layout);
        kept.key = key;
        kept.generation = generation;
    }
    FontLibrary::Get().Touch(kept.layout.fonts[0]);
    FontLibrary::Get().Touch(kept.layout.fonts[1]);
    return kept.layout;
}

const TextLayout& TextLayout::Measure(std::string_view text, const TextStyle& style) {
    TextStyle free = style;
    free.height = 0;
    if (!free.multiLine || free.overflow == TextOverflow::Fit) free.width = 0;
    free.overflow = TextOverflow::Fit;
    free.multiLine = style.multiLine && style.overflow != TextOverflow::Fit;
    if (free.multiLine) free.overflow = TextOverflow::FitHeight;
    return Lay({text}, free);
}

}  // namespace engine
