#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/Font.h"

namespace engine {

// The fonts labels name, by name and pixel size. Names map to installed fonts through
// Settings/fonts.json:
//
//   {"fonts": {"": {"match": "Noto Sans CJK KR:style=Bold"}, "Title": {"file": "Fonts/Title.ttf"}},
//    "fallback": {"match": "Noto Sans CJK KR:style=Bold"}}
//
// "match" is a fontconfig pattern, "file" a font file under the asset roots. The empty name is the
// default for labels that name no font.
//
//   Font* f = FontLibrary::Get().Find("NotoSans-Bold", 26);   // null only when no font loads at all
//
// Rules worth knowing before touching it:
// - A name whose font is not installed or does not open falls back to "fallback", then to whatever
//   fontconfig offers, and says so once: a warning when the face is not installed, an error naming the
//   file when a font file is missing or damaged. A name the settings lack is the default, also said once.
// - Fonts load without a window (the font library needs no video), so headless runs measure for real.
// - Each font file is opened once, on first use, and every size of it shares that face; a new size
//   opens no file.
// - Sizes live while they are used: EndFrame counts drawn frames, and a size that no layout has used
//   for kIdleFrames is dropped with its glyph pages and the cached layouts that point into it. Without
//   EndFrame (headless runs, which rasterise nothing) sizes stay until Reset.
// - Reset forgets every font and face and drops every cached text layout that points into them.
class FontLibrary {
public:
    static constexpr uint64_t kIdleFrames = 600;

    static FontLibrary& Get();

    Font* Find(std::string_view name, int pixelSize);
    // The font for code points the named font lacks; may be the same font.
    Font* Fallback(int pixelSize);

    // Marks a font as used in this frame (a cached layout does when it is reused).
    void Touch(Font* font) {
        if (font) font->lastUsed = frame_;
    }
    void EndFrame();

    // Forgets every font and rereads the settings on next use (tests, a change of asset roots).
    void Reset();

    int facesOpened() const { return facesOpened_; }  // font files read since Reset
    size_t sizesOpen() const { return fonts_.size(); }

private:
    struct Source {
        std::string file;
        int index = 0;
        bool ok = false;
    };
    void LoadSettings();
    const Source& Resolve(const std::string& name);
    Source Locate(const std::string& name, const std::string& what, const std::string& value, bool quiet);
    Font* Open(const Source& s, const std::string& name, int pixelSize);

    bool loaded_ = false;
    std::map<std::string, std::pair<std::string, std::string>, std::less<>>
        entries_;  // name -> (kind, value)
    std::pair<std::string, std::string> fallbackEntry_;
    std::map<std::string, Source, std::less<>> resolved_;
    std::map<std::pair<std::string, int>, Font*> byName_;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by "file#index"; outlive their fonts
    std::map<std::string, std::unique_ptr<Font>> fonts_;      // by "file#index@size"
    uint64_t frame_ = 0;
    int facesOpened_ = 0;
    std::set<std::string> broken_;  // files that failed to open
    std::set<std::string, std::less<>> told_;
};

}  // namespace engine
