#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/UiBatch.h"

typedef struct _TTF_Font TTF_Font;
struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace engine {

// One font file (or one face of a collection), read once and shared by every pixel size: the CJK
// collection costs megabytes of rasteriser state per opened face. The rasteriser is switched to the
// size a Font asks for just before it measures or draws.
class FontFace {
public:
    // Null with the reason in *error when the file is missing, damaged or not a font.
    static std::unique_ptr<FontFace> Open(const std::string& file, int faceIndex, std::string* error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& file() const { return file_; }
    hb_face_t* shaping() const { return face_; }
    // The rasteriser at `pixelSize`; null when the size cannot be set.
    TTF_Font* At(int pixelSize);

private:
    FontFace() = default;
    std::string file_;
    hb_blob_t* blob_ = nullptr;  // the file's bytes; the rasteriser reads them too
    hb_face_t* face_ = nullptr;
    TTF_Font* ttf_ = nullptr;
    int size_ = 0;
};

// One font face at one pixel size: its metrics, shaping of a line of text, and the glyph atlas pages its
// glyphs are rasterised into on first use. Usually reached through FontLibrary, which owns the fonts.
//
//   std::vector<Font::Placed> line;
//   font->Shape("Hello", line);                 // pen positions, kerning applied
//   const Font::Glyph& g = font->GetGlyph(line[0].codepoint);   // rasterised once, then cached
//
// Rules worth knowing before touching it:
// - Positions come from HarfBuzz (advances and the font's kerning); pixels from SDL2_ttf, which renders
//   by code point. Ligatures are switched off so that every shaped glyph stays one code point and the
//   two libraries agree on what is drawn.
// - Glyph references and page Images stay valid for the font's lifetime: layouts keep pointers to them.
// - Pages hold coverage only (one byte a pixel), drawn in the label's colour. A page's version moves on
//   whenever a glyph is added; a steady frame adds none.
// - A renderer frees a page's pixels once they are on the card. A glyph added after that goes into the
//   page's patches, which the renderer writes into its texture; the page's refill draws it all again.
class Font {
public:
    // A glyph's ink box in its page; `left` is from the pen position, `top` is above the baseline.
    struct Glyph {
        const Image* page = nullptr;  // null for glyphs without ink (space)
        int x = 0, y = 0, w = 0, h = 0;
        int left = 0, top = 0;
    };
    // One shaped glyph: the code point it draws, the byte of the text it came from and its pen position.
    struct Placed {
        uint32_t codepoint = 0;
        uint32_t byte = 0;
        float x = 0;
        float advance = 0;
    };

    // The face at one size; the face must outlive the font. Null with the reason in *error.
    static std::unique_ptr<Font> Open(FontFace& face, int pixelSize, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& file() const { return face_->file(); }
    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }    // pixels above the baseline
    int descent() const { return descent_; }  // pixels below the baseline, positive
    int lineHeight() const { return lineHeight_; }
    bool Provides(uint32_t codepoint) const;

    // Shapes one line (no line breaks inside) and appends its glyphs; x starts at `penX`. Returns the pen
    // position after the last glyph. `byteOffset` is added to every glyph's byte.
    float Shape(std::string_view utf8, std::vector<Placed>& out, float penX = 0, uint32_t byteOffset = 0);
    const Glyph& GetGlyph(uint32_t codepoint);
    // The ink box from the outline's metrics, a pixel wider on every side than anything the rasteriser
    // draws, without rasterising: what a layout tries sizes with. `page` is null; w is 0 without ink.
    const Glyph& Bounds(uint32_t codepoint);

    const std::vector<std::unique_ptr<Image>>& pages() const { return pages_; }

    // The library's frame count when the font last served a layout (FontLibrary drops idle sizes).
    uint64_t lastUsed = 0;

private:
    Font() = default;
    struct Ink {
        std::vector<uint8_t> alpha;  // w * h coverage
        int w = 0, h = 0, left = 0, top = 0;
    };
    // False for a glyph without ink.
    bool Rasterise(uint32_t codepoint, Ink& ink);
    void Place(Glyph& g, const std::vector<uint8_t>& alpha, int w, int h);
    // Draws every glyph of `page` into a fresh copy of its pixels (its refill).
    bool Redraw(Image& page);

    FontFace* face_ = nullptr;
    int pixelSize_ = 0, ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    hb_font_t* hbFont_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<uint32_t, Glyph> glyphs_;  // node-based: references survive rehashing
    std::unordered_map<uint32_t, Glyph> bounds_;
    std::vector<std::unique_ptr<Image>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
