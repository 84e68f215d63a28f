/*
 * Turns a font name and a pixel size into an opened font, falling back when the wanted one is
 * missing or will not load. Find consults its cache, lets Resolve choose a file from the settings
 * through Locate, and hands the result to Open, which shares one face among the sizes of a file.
 * Fallback steps in when that yields nothing. Failures are remembered until Reset, while EndFrame
 * counts frames and drops fonts that have sat idle.
 */
#include "engine/render/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Assets.h"

namespace engine {

namespace {

constexpr std::string_view kSettingsFile = "Settings/fonts.json";
constexpr std::string_view kLastResort = "sans-serif:style=Bold";

// Unused in the browser build, where FontconfigMatch has no body to call it. The casts matter
// because tolower is undefined for negative char values.
[[maybe_unused]] bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Match {
    std::string file, family;
    int index = 0;
    bool installed = false;  // the family asked for is the one found
};

// fontconfig's best match for a pattern; it always offers something when any font is installed.
bool FontconfigMatch(const std::string& pattern, Match& out) {
#ifdef __EMSCRIPTEN__
    // A page has no installed fonts: it carries its own, named by "file" in its fonts settings.
    (void)pattern;
    (void)out;
    return false;
#else
    // Loaded on the first call and kept for the whole run, so fonts installed later are not
    // noticed.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    std::string wanted;
    FcChar8* s = nullptr;
    // Read before the substitutions below, which add other families to the pattern. The string is
    // copied because s points into pat.
    if (FcPatternGetString(pat, FC_FAMILY, 0, &s) == FcResultMatch) wanted = reinterpret_cast<const char*>(s);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return false;
    bool ok = false;
    if (FcPatternGetString(found, FC_FILE, 0, &s) == FcResultMatch) {
        out.file = reinterpret_cast<const char*>(s);
        int index = 0;
        out.index = FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
        // A pattern that names no family is satisfied by whatever is found. Otherwise one of the
        // found font's family names must match, as a font may carry several.
        out.installed = wanted.empty();
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
            const std::string family = reinterpret_cast<const char*>(s);
            if (i == 0) out.family = family;
            if (SameFamily(family, wanted)) out.installed = true;
        }
        ok = true;
    }
    FcPatternDestroy(found);
    return ok;
#endif
}

}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

// Layouts go first because they hold pointers into the fonts, and fonts go before the faces they
// refer to. Clearing loaded_ makes the next lookup read the settings again.
void FontLibrary::Reset() {
    TextLayout::ClearCache();
    loaded_ = false;
    entries_.clear();
    fallbackEntry_ = {};
    resolved_.clear();
    byName_.clear();
    fonts_.clear();
    faces_.clear();
    facesOpened_ = 0;
    broken_.clear();
    told_.clear();
}

void FontLibrary::LoadSettings() {
    // Set before anything can fail, so a missing or malformed file is reported once and not read
    // again on every lookup. The default fallback is stored early for the same reason: each way
    // out leaves a usable one.
    loaded_ = true;
    fallbackEntry_ = {"match", std::string(kLastResort)};
    auto path = Assets::Locate(kSettingsFile);
    if (!path) {
        Log::Error("{}: not found; every font is fontconfig's \"{}\"", kSettingsFile, kLastResort);
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto entry = [&](const std::string& name,
                     const nlohmann::json& v) -> std::pair<std::string, std::string> {
        // "match" wins when an entry has both. An empty kind in the result tells the callers to
        // skip the entry.
        for (const char* kind : {"match", "file"})
            if (v.is_object() && v.contains(kind) && v[kind].is_string())
                return {kind, v[kind].get<std::string>()};
        Log::Error("{}: font \"{}\" needs a \"match\" or a \"file\" string", path->string(), name);
        return {};
    };
    try {
        const auto doc = nlohmann::json::parse(text.str());
        if (doc.contains("fonts") && doc["fonts"].is_object())
            for (const auto& [name, v] : doc["fonts"].items())
                if (auto e = entry(name, v); !e.first.empty()) entries_[name] = e;
        if (doc.contains("fallback"))
            if (auto e = entry("fallback", doc["fallback"]); !e.first.empty()) fallbackEntry_ = e;
    } catch (const nlohmann::json::exception& e) {
        Log::Error("{}: {}", path->string(), e.what());
    }
}

// With quiet set, a substitute from fontconfig is accepted and nothing is logged. Without it, a
// substitute is reported and comes back with ok false, which sends Resolve on to the configured
// fallback.
FontLibrary::Source FontLibrary::Locate(const std::string& name, const std::string& kind,
                                        const std::string& value, bool quiet) {
    Source s;
    if (kind == "file") {
        if (auto p = Assets::Locate(value)) {
            s.file = p->string();
            s.ok = true;
        } else if (!quiet) {
            Log::Error("{}: not found (font \"{}\"); drawing it with the fallback font", value, name);
        }
        return s;
    }
    Match m;
    if (!FontconfigMatch(value, m)) return s;
    if (!m.installed && !quiet)
        Log::Warning("fonts: \"{}\" wants \"{}\", which is not installed; using the fallback font", name,
                     value);
    s.file = m.file;
    s.index = m.index;
    s.ok = m.installed || quiet;
    return s;
}

const FontLibrary::Source& FontLibrary::Resolve(const std::string& name) {
    if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    if (!loaded_) LoadSettings();
    auto entry = entries_.find(name);
    // An unknown name borrows the entry stored under the empty name, the default font. An empty
    // name with no such entry goes to the fallback without a warning.
    if (entry == entries_.end() && !name.empty()) {
        Log::Warning("fonts: {} names no font \"{}\"; using the default font", kSettingsFile, name);
        entry = entries_.find(std::string());
    }
    Source s;
    if (entry != entries_.end()) s = Locate(name, entry->second.first, entry->second.second, false);
    if (!s.ok) s = Locate(name, fallbackEntry_.first, fallbackEntry_.second, true);
    if (!s.ok) s = Locate(name, "match", std::string(kLastResort), true);
    // Stored even when nothing was found, so the search and its warnings happen once per name.
    return resolved_[name] = s;
}

Font* FontLibrary::Open(const Source& s, const std::string& name, int pixelSize) {
    // broken_ holds files, not faces or sizes: one failed open rules out every size and every face
    // index of that file until Reset.
    if (!s.ok || broken_.count(s.file)) return nullptr;
    // Index 2 of a.ttc at 24 pixels gives the face key "a.ttc#2" and the font key "a.ttc#2@24", so
    // other sizes reuse the face.
    const std::string faceKey = s.file + "#" + std::to_string(s.index);
    const std::string key = faceKey + "@" + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        Touch(it->second.get());
        return it->second.get();
    }
    auto fail = [&](const std::string& error) -> Font* {
        broken_.insert(s.file);
        Log::Error("{}: {} (font \"{}\"); drawing it with the fallback font", s.file, error, name);
        return nullptr;
    };
    std::string error;
    auto& face = faces_[faceKey];
    if (!face) {
        ++facesOpened_;
        face = FontFace::Open(s.file, s.index, &error);
        if (!face) {
            // The lookup above inserted an empty slot; remove it so that faces_ holds opened faces
            // only.
            faces_.erase(faceKey);
            return fail(error);
        }
    }
    auto font = Font::Open(*face, pixelSize, &error);
    if (!font) return fail(error);
    Touch(font.get());
    return (fonts_[key] = std::move(font)).get();
}

void FontLibrary::EndFrame() {
    ++frame_;
    constexpr uint64_t kSweepEvery = 60;
    if (frame_ % kSweepEvery != 0) return;
    std::vector<const Font*> idle;
    for (const auto& [key, font] : fonts_)
        if (frame_ - font->lastUsed > kIdleFrames) idle.push_back(font.get());
    if (idle.empty()) return;
    auto isIdle = [&](const Font* f) { return std::find(idle.begin(), idle.end(), f) != idle.end(); };
    // Order matters: layouts and byName_ let go of their pointers before the fonts are destroyed.
    // Null entries in byName_ stay, so a failed name is not retried, and faces stay open for the
    // next size.
    TextLayout::ForgetFonts(isIdle);
    std::erase_if(byName_, [&](const auto& kv) { return kv.second && isIdle(kv.second); });
    std::erase_if(fonts_, [&](const auto& kv) { return isIdle(kv.second.get()); });
}

Font* FontLibrary::Find(std::string_view name, int pixelSize) {
    // Clamped before the key is built, so sizes 0 and -5 share the entry for 1, and 600 that for
    // 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::pair<std::string, int> key{std::string(name), pixelSize};
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    Font* f = Open(Resolve(key.first), key.first, pixelSize);
    if (!f) f = Fallback(pixelSize);
    // told_ is keyed by name alone, so a name failing at ten sizes is logged once.
    if (!f && told_.insert(key.first).second)
        Log::Error("fonts: no font loads for \"{}\"; its labels are drawn as placeholders", key.first);
    return byName_[key] = f;
}

Font* FontLibrary::Fallback(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!loaded_) LoadSettings();
    // The leading control character keeps this key apart from a font the settings call "fallback".
    // The literal is split because \x would otherwise take the following "fa" as more hex digits.
    const std::string name =
        "\x01"
        "fallback";
    if (!resolved_.count(name)) {
        Source s = Locate(name, fallbackEntry_.first, fallbackEntry_.second, true);
        if (!s.ok) s = Locate(name, "match", std::string(kLastResort), true);
        resolved_[name] = s;
    }
    Font* f = Open(resolved_[name], "fallback", pixelSize);
    // The source may have been located and still fail to open, so the last resort gets a try of
    // its own. If it is the same file, broken_ makes Open return null at once.
    if (!f) {
        Source last = Locate(name, "match", std::string(kLastResort), true);
        f = Open(last, "fallback", pixelSize);
    }
    return f;
}

}  // namespace engine
