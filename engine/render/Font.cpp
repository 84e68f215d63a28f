#include "engine/render/Font.h"

#include <SDL2/SDL_rwops.h>
#include <SDL2/SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {

namespace {

// Pages grow with the pixel size: a window's opening tween passes through many small sizes, each a font
// of its own, and those should not cost a large page each.
int PageSize(int pixelSize) {
    // Room for a few hundred glyphs of Latin text; a font that needs more opens another page.
    return std::clamp(static_cast<int>(std::bit_ceil(static_cast<unsigned>(pixelSize) * 8)), 64, 1024);
}
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge

bool EnsureTtf(std::string* error) {
    // TTF_Init counts its calls, so it runs only while the library is not yet up.
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    if (error) *error = std::string("font library: ") + TTF_GetError();
    return false;
}

// Whether every table an OpenType file (or the face of a collection) lists lies inside the file. A file
// cut short still opens, and then draws nothing for each glyph past the cut; other formats are left to
// the font library.
bool TablesFit(const char* data, uint64_t size, int faceIndex, std::string* error) {
    auto u32 = [&](uint64_t at, uint32_t& v) {
        if (at + 4 > size) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(data) + at;
        v = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
        return true;
    };
    auto damaged = [&] {
        if (error) *error = "is damaged or cut short (its tables run past the end of the file)";
        return false;
    };
    uint32_t tag = 0;
    if (!u32(0, tag)) return damaged();
    uint64_t face = 0;
    if (tag == 0x74746366) {  // "ttcf"
        uint32_t count = 0, offset = 0;
        if (!u32(8, count) || faceIndex < 0 || static_cast<uint32_t>(faceIndex) >= count ||
            !u32(12 + 4 * static_cast<uint64_t>(faceIndex), offset))
            return damaged();
        face = offset;
        if (!u32(face, tag)) return damaged();
    }
    if (tag != 0x00010000 && tag != 0x4F54544F && tag != 0x74727565) return true;  // not sfnt: not ours
    uint32_t numTables = 0;
    if (!u32(face + 4, numTables)) return damaged();
    numTables >>= 16;
    for (uint32_t i = 0; i < numTables; ++i) {
        uint32_t offset = 0, length = 0;
        const uint64_t record = face + 12 + 16 * static_cast<uint64_t>(i);
        if (!u32(record + 8, offset) || !u32(record + 12, length)) return damaged();
        if (uint64_t{offset} + length > size) return damaged();
    }
    return true;
}

// Versions of glyph pages come from one counter, above anything an atlas counts to: a page freed with
// its size and another allocated at the same address must never look already uploaded.
uint64_t NextPageVersion() {
    static uint64_t version = uint64_t{1} << 40;
    return ++version;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int faceIndex, std::string* error) {
    if (!EnsureTtf(error)) return nullptr;
    std::unique_ptr<FontFace> f(new FontFace());
    f->file_ = file;
    // The file is read once (mapped where the system can); shaping and rasterising both use its bytes.
    f->blob_ = hb_blob_create_from_file_or_fail(file.c_str());
    if (!f->blob_) {
        if (error) *error = "cannot be read";
        return nullptr;
    }
    unsigned length = 0;
    const char* data = hb_blob_get_data(f->blob_, &length);
    if (!TablesFit(data, length, faceIndex, error)) return nullptr;
    SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(length));
    constexpr int kFirstSize = 16;
    f->ttf_ = bytes ? TTF_OpenFontIndexRW(bytes, 1, kFirstSize, faceIndex) : nullptr;
    if (!f->ttf_) {
        if (error) *error = TTF_GetError();
        return nullptr;
    }
    f->size_ = kFirstSize;
    // Light hinting keeps the horizontal shapes as HarfBuzz measured them and only snaps heights.
    TTF_SetFontHinting(f->ttf_, TTF_HINTING_LIGHT);
    f->face_ = hb_face_create(f->blob_, static_cast<unsigned>(faceIndex));
    if (hb_face_get_glyph_count(f->face_) == 0) {
        if (error) *error = "has no glyphs";
        return nullptr;
    }
    return f;
}

FontFace::~FontFace() {
    if (ttf_) TTF_CloseFont(ttf_);  // before the bytes it reads from
    if (face_) hb_face_destroy(face_);
    if (blob_) hb_blob_destroy(blob_);
}

TTF_Font* FontFace::At(int pixelSize) {
    if (size_ != pixelSize) {
        if (TTF_SetFontSize(ttf_, pixelSize) != 0) return nullptr;
        size_ = pixelSize;
    }
    return ttf_;
}

std::unique_ptr<Font> Font::Open(FontFace& face, int pixelSize, std::string* error) {
    std::unique_ptr<Font> f(new Font());
    f->face_ = &face;
    f->pixelSize_ = std::max(1, pixelSize);
    // At the default 72 dpi a point is a pixel, so the em is pixelSize pixels, as HarfBuzz is told below.
    TTF_Font* ttf = face.At(f->pixelSize_);
    if (!ttf) {
        if (error) *error = TTF_GetError();
        return nullptr;
    }
    f->hbFont_ = hb_font_create(face.shaping());
    hb_font_set_scale(f->hbFont_, f->pixelSize_ * 64, f->pixelSize_ * 64);
    f->buffer_ = hb_buffer_create();
    f->ascent_ = TTF_FontAscent(ttf);
    f->descent_ = -TTF_FontDescent(ttf);
    f->lineHeight_ = std::max(TTF_FontLineSkip(ttf), f->ascent_ + f->descent_);
    return f;
}

Font::~Font() {
    if (buffer_) hb_buffer_destroy(buffer_);
    if (hbFont_) hb_font_destroy(hbFont_);
}

bool Font::Provides(uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont_, codepoint, &glyph) != 0;
}

float Font::Shape(std::string_view utf8, std::vector<Placed>& out, float penX, uint32_t byteOffset) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    // Direction, script and language are guessed from the buffer's contents, so this has to follow
    // the text being added.
    hb_buffer_guess_segment_properties(buffer_);
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(hbFont_, buffer_, kFeatures, 3);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    for (unsigned i = 0; i < count; ++i) {
        const float advance = static_cast<float>(pos[i].x_advance) / 64.0f;
        // A cluster shaped into several glyphs is still one code point for the rasteriser.
        if (i > 0 && info[i].cluster == info[i - 1].cluster && !out.empty()) {
            // The later glyph adds only its width to the entry already placed, so the pen still
            // ends where HarfBuzz put it.
            out.back().advance += advance;
            penX += advance;
            continue;
        }
        // Decode the code point at the cluster's first byte.
        const auto* s = reinterpret_cast<const unsigned char*>(utf8.data()) + info[i].cluster;
        const size_t left = utf8.size() - info[i].cluster;
        // The lead byte selects the length, and `left` keeps the reads inside the text. Bytes E2
        // 82 AC take the three-byte branch: 0x2000 | 0x80 | 0x2C = 0x20AC.
        uint32_t cp = s[0];
        if (cp >= 0xF0 && left >= 4) {
            cp = ((cp & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
        } else if (cp >= 0xE0 && left >= 3) {
            cp = ((cp & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
        } else if (cp >= 0xC0 && left >= 2) {
            cp = ((cp & 0x1Fu) << 6) | (s[1] & 0x3Fu);
        } else if (cp >= 0x80) {
            cp = 0xFFFD;  // a stray continuation byte: HarfBuzz shaped it as a replacement
        }
        // The offset shifts just this glyph; the pen itself moves by the advance alone.
        out.push_back(
            {cp, info[i].cluster + byteOffset, penX + static_cast<float>(pos[i].x_offset) / 64.0f, advance});
        penX += advance;
    }
    return penX;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto [it, added] = glyphs_.try_emplace(codepoint);
    Glyph& g = it->second;
    if (!added) return g;
    Ink ink;
    if (!Rasterise(codepoint, ink)) return g;
    g.left = ink.left;
    g.top = ink.top;
    Place(g, ink.alpha, ink.w, ink.h);
    ++RenderStats::Frame().glyphsRasterised;
    return g;
}

bool Font::Rasterise(uint32_t codepoint, Ink& ink) {
    TTF_Font* ttf = face_->At(pixelSize_);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!ttf || TTF_GlyphMetrics32(ttf, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxx <= minx)
        return false;
    SDL_Surface* rgba = TTF_RenderGlyph32_Blended(ttf, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rgba) return false;
    // Only the coverage is kept: read straight from the 32-bit pixels the font library draws, through
    // their alpha mask, rather than converting the surface first.
    if (rgba->format->BytesPerPixel != 4 || rgba->format->Amask == 0) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        if (!converted) return false;
        rgba = converted;
    }
    const uint32_t mask = rgba->format->Amask;
    const int shift = rgba->format->Ashift;
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    const auto alpha = [&](int x, int y) {
        uint32_t p = 0;
        std::memcpy(&p, bytes + static_cast<ptrdiff_t>(y) * rgba->pitch + static_cast<ptrdiff_t>(x) * 4, 4);
        return static_cast<uint8_t>((p & mask) >> shift);
    };
    // Crop to the ink. The rendered surface has the pen at x = -min(0, minx) and the baseline at the ascent.
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    const bool inked = x1 >= x0;
    if (inked) {
        ink.w = x1 - x0 + 1;
        ink.h = y1 - y0 + 1;
        ink.alpha.assign(static_cast<size_t>(ink.w) * ink.h, 0);
        for (int y = 0; y < ink.h; ++y)
            for (int x = 0; x < ink.w; ++x) ink.alpha[y * ink.w + x] = alpha(x0 + x, y0 + y);
        ink.left = x0 + std::min(0, minx);
        ink.top = ascent_ - y0;
    }
    SDL_FreeSurface(rgba);
    return inked;
}

bool Font::Redraw(Image& page) {
    page.rgba.assign(static_cast<size_t>(page.width) * page.height, 0);
    page.patches.clear();
    Ink ink;
    for (const auto& [codepoint, g] : glyphs_) {
        if (g.page != &page || !Rasterise(codepoint, ink) || ink.w != g.w || ink.h != g.h) continue;
        for (int y = 0; y < g.h; ++y)
            std::copy_n(&ink.alpha[static_cast<size_t>(y) * g.w], g.w,
                        &page.rgba[(static_cast<size_t>(g.y) + y) * page.width + g.x]);
    }
    return true;
}

const Font::Glyph& Font::Bounds(uint32_t codepoint) {
    auto [it, added] = bounds_.try_emplace(codepoint);
    Glyph& g = it->second;
    if (!added) return g;
    TTF_Font* ttf = face_->At(pixelSize_);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!ttf || TTF_GlyphMetrics32(ttf, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxx <= minx)
        return g;
    g.left = minx - 1;
    g.top = maxy + 1;
    g.w = maxx - minx + 2;
    g.h = maxy - miny + 2;
    return g;
}

void Font::Place(Glyph& g, const std::vector<uint8_t>& alpha, int w, int h) {
    if (pages_.empty() || shelfX_ + w + kPadding > pages_.back()->width) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > pages_.back()->height ||
        w + kPadding > pages_.back()->width) {
        auto page = std::make_unique<Image>();
        page->width = page->height =
            std::max(PageSize(pixelSize_),
                     static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(w, h) + 2 * kPadding))));
        page->format = Image::Format::Coverage;
        page->rgba.assign(static_cast<size_t>(page->width) * page->height, 0);
        // Once on the graphics card the page's copy is freed; a new context gets it drawn again.
        page->refill = [this](Image& im) { return Redraw(im); };
        page->refillIsCheap = true;
        pages_.push_back(std::move(page));
        shelfX_ = shelfY_ = kPadding;
        shelfHeight_ = 0;
    }
    Image& page = *pages_.back();
    if (page.rgba.empty()) {
        // The copy went to the card: the renderer writes just this glyph into its texture.
        page.patches.push_back({shelfX_, shelfY_, w, h, alpha});
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                page.rgba[(static_cast<size_t>(shelfY_) + y) * page.width + shelfX_ + x] = alpha[y * w + x];
    }
    page.version = NextPageVersion();
    g.page = &page;
    g.x = shelfX_;
    g.y = shelfY_;
    g.w = w;
    g.h = h;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
}

}  // namespace engine
