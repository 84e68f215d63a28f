#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

namespace engine {

namespace {

// Pages grow with the pixel size: a window's opening tween passes through many small sizes, each a font
// of its own, and those should not cost a large page each.
int PageSize(int pixelSize) {
    return std::clamp(static_cast<int>(std::bit_ceil(static_cast<unsigned>(pixelSize) * 16)), 64, 1024);
}
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge

bool EnsureTtf(std::string* error) {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    if (error) *error = std::string("font library: ") + TTF_GetError();
    return false;
}

// One HarfBuzz face per file and face index, shared by every size: the CJK collection is large.
hb_face_t* SharedFace(const std::string& file, int faceIndex, std::string* error) {
    using Face = std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)>;
    static std::map<std::pair<std::string, int>, Face> faces;
    const auto key = std::make_pair(file, faceIndex);
    auto it = faces.find(key);
    if (it == faces.end()) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
        if (!blob) {
            if (error) *error = "cannot be read";
            return nullptr;
        }
        Face face(hb_face_create(blob, static_cast<unsigned>(faceIndex)), &hb_face_destroy);
        hb_blob_destroy(blob);  // the face keeps its own reference
        if (hb_face_get_glyph_count(face.get()) == 0) {
            if (error) *error = "has no glyphs";
            return nullptr;
        }
        it = faces.emplace(key, std::move(face)).first;
    }
    return hb_face_reference(it->second.get());
}

// Whether every table an OpenType file (or the face of a collection) lists lies inside the file. A file
// cut short still opens, and then draws nothing for each glyph past the cut; other formats are left to
// the font library.
bool TablesFit(const std::string& file, int faceIndex, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!in || ec) return true;  // the font library says why it cannot read it
    auto u32 = [&](uint64_t at, uint32_t& v) {
        unsigned char b[4];
        if (at + 4 > size || !in.seekg(static_cast<std::streamoff>(at)) ||
            !in.read(reinterpret_cast<char*>(b), 4))
            return false;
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

}  // namespace

std::unique_ptr<Font> Font::Open(const std::string& file, int faceIndex, int pixelSize, std::string* error) {
    if (!EnsureTtf(error)) return nullptr;
    if (!TablesFit(file, faceIndex, error)) return nullptr;
    std::unique_ptr<Font> f(new Font());
    f->file_ = file;
    f->pixelSize_ = std::max(1, pixelSize);
    // At the default 72 dpi a point is a pixel, so the em is pixelSize pixels, as HarfBuzz is told below.
    f->ttf_ = TTF_OpenFontIndex(file.c_str(), f->pixelSize_, faceIndex);
    if (!f->ttf_) {
        if (error) *error = TTF_GetError();
        return nullptr;
    }
    f->face_ = SharedFace(file, faceIndex, error);
    if (!f->face_) return nullptr;
    f->hbFont_ = hb_font_create(f->face_);
    hb_font_set_scale(f->hbFont_, f->pixelSize_ * 64, f->pixelSize_ * 64);
    f->buffer_ = hb_buffer_create();
    // Light hinting keeps the horizontal shapes as HarfBuzz measured them and only snaps heights.
    TTF_SetFontHinting(f->ttf_, TTF_HINTING_LIGHT);
    f->ascent_ = TTF_FontAscent(f->ttf_);
    f->descent_ = -TTF_FontDescent(f->ttf_);
    f->lineHeight_ = std::max(TTF_FontLineSkip(f->ttf_), f->ascent_ + f->descent_);
    return f;
}

Font::~Font() {
    if (buffer_) hb_buffer_destroy(buffer_);
    if (hbFont_) hb_font_destroy(hbFont_);
    if (face_) hb_face_destroy(face_);
    if (ttf_) TTF_CloseFont(ttf_);
}

bool Font::Provides(uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont_, codepoint, &glyph) != 0;
}

float Font::Shape(std::string_view utf8, std::vector<Placed>& out, float penX, uint32_t byteOffset) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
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
            out.back().advance += advance;
            penX += advance;
            continue;
        }
        // Decode the code point at the cluster's first byte.
        const auto* s = reinterpret_cast<const unsigned char*>(utf8.data()) + info[i].cluster;
        const size_t left = utf8.size() - info[i].cluster;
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
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(ttf_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxx <= minx)
        return g;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(ttf_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return g;
    // Crop to the ink. The rendered surface has the pen at x = -min(0, minx) and the baseline at the ascent.
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (px[y * rgba->pitch + x * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) alpha[y * w + x] = px[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
        g.left = x0 + std::min(0, minx);
        g.top = ascent_ - y0;
        Place(g, alpha, w, h);
        ++RenderStats::Frame().glyphsRasterised;
    }
    SDL_FreeSurface(rgba);
    return g;
}

const Font::Glyph& Font::Bounds(uint32_t codepoint) {
    auto [it, added] = bounds_.try_emplace(codepoint);
    Glyph& g = it->second;
    if (!added) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(ttf_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0 || maxx <= minx)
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
        page->rgba.assign(static_cast<size_t>(page->width) * page->height * 4, 0);
        for (size_t i = 0; i < page->rgba.size(); i += 4)
            page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
        pages_.push_back(std::move(page));
        shelfX_ = shelfY_ = kPadding;
        shelfHeight_ = 0;
    }
    Image& page = *pages_.back();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            page.rgba[((static_cast<size_t>(shelfY_) + y) * page.width + shelfX_ + x) * 4 + 3] =
                alpha[y * w + x];
    ++page.version;
    g.page = &page;
    g.x = shelfX_;
    g.y = shelfY_;
    g.w = w;
    g.h = h;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
}

}  // namespace engine
