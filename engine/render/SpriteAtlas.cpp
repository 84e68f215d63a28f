#include "engine/render/SpriteAtlas.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/PngRgba.h"
#include "engine/resources/Assets.h"

namespace engine {

namespace {

std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>>& Atlases() {
    static std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases;
    return atlases;
}

// A picture decoded to RGBA32, or why it could not be.
struct Decoded {
    SDL_Surface* rgba = nullptr;
    std::string error;
};

#ifndef __EMSCRIPTEN__
// The atlas's own kind of PNG, decoded straight into the surface; empty for any other kind.
std::optional<Decoded> DecodeRgbaPng(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto size = PngRgba::Shape(bytes);
    if (!size) return std::nullopt;
    Decoded d;
    d.rgba = SDL_CreateRGBSurfaceWithFormat(0, size->width, size->height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d.rgba) {
        d.error = SDL_GetError();
        return d;
    }
    std::string why;
    if (!PngRgba::Decode(bytes, static_cast<uint8_t*>(d.rgba->pixels), d.rgba->pitch, &why)) {
        SDL_FreeSurface(d.rgba);
        d.rgba = nullptr;
        d.error = why;
    }
    return d;
}
#endif

// Touches nothing shared, so it may run on any thread.
Decoded Decode(const std::filesystem::path& png) {
#ifndef __EMSCRIPTEN__
    if (auto d = DecodeRgbaPng(png)) return std::move(*d);
#endif
    Decoded d;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    d.rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!d.rgba) d.error = IMG_GetError();
    return d;
}

struct Pending {
    std::filesystem::path png;
    std::future<Decoded> decoded;
};

std::map<std::string, Pending, std::less<>>& Preloads() {
    static std::map<std::string, Pending, std::less<>> preloads;
    return preloads;
}

// Built on first use and kept for the whole run, so the placeholder outlives Reset.
const Image& CheckerImage() {
    static const Image image = [] {
        Image im;
        im.width = im.height = SpriteAtlas::kPlaceholderSize;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                // Squares are 16 pixels wide, 8 to a side of the 128-pixel image. Pixel (20, 5)
                // gives 1 + 0, which is odd, so it is black. The even count lets copies tile
                // without a seam.
                const bool magenta = ((x / 16) + (y / 16)) % 2 == 0;
                im.rgba.insert(im.rgba.end(),
                               {uint8_t(magenta ? 255 : 0), 0, uint8_t(magenta ? 255 : 0), 255});
            }
        im.version = 1;
        return im;
    }();
    return image;
}

// The rows of a decoded picture into the atlas's image, which has its size.
void CopyPixels(const SDL_Surface& rgba, Image& image) {
    const size_t row = static_cast<size_t>(rgba.w) * 4;
    image.rgba.resize(row * static_cast<size_t>(rgba.h));
    for (int y = 0; y < rgba.h; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row,
                    static_cast<const uint8_t*>(rgba.pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba.pitch),
                    row);
}

// An atlas name is a file name under UI/Atlas, never a path.
bool SafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Every desktop GPU takes this, and it bounds a picture at 256 MB.
constexpr int kDefaultTextureLimit = 8192;
int gTextureLimit = kDefaultTextureLimit;

// Read wide, so a huge or fractional entry is refused instead of wrapping on the way to int.
int64_t Int(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT32_MAX})
            throw std::invalid_argument("a rect or border entry is out of range");
        const int64_t i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX)
            throw std::invalid_argument("a rect or border entry is out of range");
        return i;
    }
    throw std::invalid_argument("a rect or border entry is not a whole number");
}

// A PNG's size from its header, when the file is a PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    if (std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be = [&](int at) {
        return uint32_t{h[at]} << 24 | uint32_t{h[at + 1]} << 16 | uint32_t{h[at + 2]} << 8 |
               uint32_t{h[at + 3]};
    };
    return std::make_pair(be(16), be(20));
}

}  // namespace

const SpriteAtlas::Sprite& SpriteAtlas::Placeholder() {
    static const Sprite sprite{&CheckerImage(), 0, 0, kPlaceholderSize, kPlaceholderSize, 0, 0, 0, 0, true};
    return sprite;
}

const SpriteAtlas& SpriteAtlas::Find(std::string_view name) {
    auto& atlases = Atlases();
    if (auto it = atlases.find(name); it != atlases.end()) return *it->second;
    // Held by pointer because its sprites store the address of image_; the atlas must not move
    // once Load has run.
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->name_ = std::string(name);
    atlas->Load();
    // A failed atlas is stored too, so its error is logged once and the disk is not searched again
    // on every draw.
    return *atlases.emplace(std::string(name), std::move(atlas)).first->second;
}

void SpriteAtlas::Preload(std::string_view name) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the first Find decodes the atlas.
    (void)name;
    return;
#endif
    if (Atlases().count(name) || Preloads().count(name) || !SafeName(name)) return;
    // Whatever is wrong with the files, Load finds and reports it on the first Find.
    const auto png = Assets::Locate("UI/Atlas/" + std::string(name) + ".png");
    if (!png) return;
    const int limit = TextureLimit();
    if (auto size = PngSize(*png); !size || size->first > uint32_t(limit) || size->second > uint32_t(limit))
        return;
    Preloads().emplace(std::string(name), Pending{*png, std::async(std::launch::async, Decode, *png)});
}

namespace {
uint64_t gGeneration = 1;
}  // namespace

void SpriteAtlas::Reset() {
    for (auto& [name, pending] : Preloads())
        if (SDL_Surface* s = pending.decoded.get().rgba) SDL_FreeSurface(s);
    Preloads().clear();
    Atlases().clear();
    ++gGeneration;
}

uint64_t SpriteAtlas::generation() {
    return gGeneration;
}

int SpriteAtlas::TextureLimit() {
    return gTextureLimit;
}

void SpriteAtlas::SetTextureLimit(int pixels) {
    gTextureLimit = pixels > 0 ? std::min(pixels, kDefaultTextureLimit) : kDefaultTextureLimit;
}

bool SpriteAtlas::ReadSprites(std::string_view json, int width, int height,
                              std::map<std::string, Sprite, std::less<>>& out, std::string* error) {
    std::map<std::string, Sprite, std::less<>> sprites;
    std::string where;
    try {
        const auto doc = nlohmann::json::parse(json);
        if (!doc.is_object()) throw std::invalid_argument("the top is not an object");
        const auto& list = doc.at("sprites");
        if (!list.is_object()) throw std::invalid_argument("\"sprites\" is not an object");
        for (const auto& [spriteName, v] : list.items()) {
            where = " sprite \"" + spriteName + "\"";
            if (!v.is_object()) throw std::invalid_argument("not an object");
            const auto& r = v.at("rect");
            if (!r.is_array() || r.size() != 4) throw std::invalid_argument("\"rect\" is not [x, y, w, h]");
            const int64_t x = Int(r[0]), y = Int(r[1]), w = Int(r[2]), h = Int(r[3]);
            int64_t left = 0, bottom = 0, right = 0, top = 0;
            if (v.contains("border")) {
                const auto& b = v["border"];
                if (!b.is_array() || b.size() != 4)
                    throw std::invalid_argument("\"border\" is not [left, bottom, right, top]");
                left = Int(b[0]);
                bottom = Int(b[1]);
                right = Int(b[2]);
                top = Int(b[3]);
            }
            // Each entry fits an int, so their sums fit 64 bits.
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height)
                throw std::invalid_argument("\"rect\" lies outside the picture");
            if (left < 0 || right < 0 || top < 0 || bottom < 0 || left + right > w || top + bottom > h)
                throw std::invalid_argument("\"border\" does not fit the rect");
            Sprite s;
            s.x = static_cast<int>(x);
            s.y = static_cast<int>(y);
            s.w = static_cast<int>(w);
            s.h = static_cast<int>(h);
            s.left = static_cast<int>(left);
            s.bottom = static_cast<int>(bottom);
            s.right = static_cast<int>(right);
            s.top = static_cast<int>(top);
            sprites[spriteName] = s;
        }
    } catch (const std::exception& e) {
        if (error) *error = where + " " + e.what();
        return false;
    }
    out = std::move(sprites);
    return true;
}

void SpriteAtlas::Load() {
    // A decode Preload started is waited for first, so no path below leaves it running or unfreed.
    Decoded preloaded;
    std::filesystem::path preloadedFrom;
    if (auto it = Preloads().find(name_); it != Preloads().end()) {
        preloaded = it->second.decoded.get();
        preloadedFrom = it->second.png;
        Preloads().erase(it);
    }
    struct FreeUnused {
        Decoded& d;
        ~FreeUnused() {
            if (d.rgba) SDL_FreeSurface(d.rgba);
        }
    } freeUnused{preloaded};
    const std::string base = "UI/Atlas/" + name_;
    if (!SafeName(name_)) {
        Log::Error("{}: not an atlas name; its sprites are drawn as placeholders", base);
        return;
    }
    const auto png = Assets::Locate(base + ".png");
    const auto json = Assets::Locate(base + ".json");
    if (!png || !json) {
        Log::Error("{}.{}: not found; its sprites are drawn as placeholders", base, png ? "json" : "png");
        return;
    }
    const int limit = TextureLimit();
    auto tooLarge = [&](int64_t w, int64_t h) {
        Log::Error(
            "{}: {}x{} pixels, larger than the {} the graphics card takes; its sprites are drawn as "
            "placeholders",
            png->string(), w, h, limit);
    };
    // Refused before decoding: the header alone may ask for gigabytes.
    if (auto size = PngSize(*png);
        size && (size->first > uint32_t(limit) || size->second > uint32_t(limit))) {
        tooLarge(size->first, size->second);
        return;
    }
    Decoded decoded;
    if (preloadedFrom == *png)
        std::swap(decoded, preloaded);  // else the asset roots changed since (tests)
    else
        decoded = Decode(*png);
    SDL_Surface* rgba = decoded.rgba;
    if (!rgba) {
        Log::Error("{}: not a readable picture ({}); its sprites are drawn as placeholders", png->string(),
                   decoded.error);
        return;
    }
    if (rgba->w > limit || rgba->h > limit) {
        tooLarge(rgba->w, rgba->h);
        SDL_FreeSurface(rgba);
        return;
    }

    std::ifstream in(*json, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!ReadSprites(text.str(), rgba->w, rgba->h, sprites_, &why)) {
        Log::Error("{}:{}; its sprites are drawn as placeholders", json->string(), why);
        SDL_FreeSurface(rgba);
        return;
    }
    image_.width = rgba->w;
    image_.height = rgba->h;
    CopyPixels(*rgba, image_);
    // Each load its own version, so a renderer never takes a new atlas for an old one at the same address.
    static uint64_t loads = 0;
    image_.version = ++loads;
    SDL_FreeSurface(rgba);
    // Once the pixels are on the graphics card the renderer frees them: 16 MB for the game's atlas. A new
    // context (a second window) gets them from the file again.
    image_.refill = [png = *png, name = name_](Image& im) {
        Decoded again = Decode(png);
        const bool same = again.rgba && again.rgba->w == im.width && again.rgba->h == im.height;
        if (!same)
            Log::Error("{}: cannot be read again ({}); the atlas {} draws white", png.string(),
                       again.rgba ? "it changed size" : again.error, name);
        else
            CopyPixels(*again.rgba, im);
        if (again.rgba) SDL_FreeSurface(again.rgba);
        return same;
    };
    for (auto& [spriteName, sprite] : sprites_) sprite.image = &image_;
    loaded_ = true;
}

const SpriteAtlas::Sprite& SpriteAtlas::Get(std::string_view spriteName) const {
    if (auto it = sprites_.find(spriteName); it != sprites_.end()) return it->second;
    // A missing atlas has said so already; only name the sprite when the atlas itself is fine.
    if (loaded_ && unknown_.insert(std::string(spriteName)).second)
        Log::Error("UI/Atlas/{}.json: no sprite \"{}\"; drawn as a placeholder", name_, spriteName);
    return Placeholder();
}

}  // namespace engine
