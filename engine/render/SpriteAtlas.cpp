#include "engine/render/SpriteAtlas.h"

#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Assets.h"

namespace engine {

namespace {

std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>>& Atlases() {
    static std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases;
    return atlases;
}

const Image& CheckerImage() {
    static const Image image = [] {
        Image im;
        im.width = im.height = SpriteAtlas::kPlaceholderSize;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const bool magenta = ((x / 16) + (y / 16)) % 2 == 0;
                im.rgba.insert(im.rgba.end(),
                               {uint8_t(magenta ? 255 : 0), 0, uint8_t(magenta ? 255 : 0), 255});
            }
        im.version = 1;
        return im;
    }();
    return image;
}

// An atlas name is a file name under UI/Atlas, never a path.
bool SafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

int Int(const nlohmann::json& v) {
    if (!v.is_number()) throw std::invalid_argument("a rect or border entry is not a number");
    return v.get<int>();
}

}  // namespace

const SpriteAtlas::Sprite& SpriteAtlas::Placeholder() {
    static const Sprite sprite{&CheckerImage(), 0, 0, kPlaceholderSize, kPlaceholderSize, 0, 0, 0, 0, true};
    return sprite;
}

const SpriteAtlas& SpriteAtlas::Find(std::string_view name) {
    auto& atlases = Atlases();
    if (auto it = atlases.find(name); it != atlases.end()) return *it->second;
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->name_ = std::string(name);
    atlas->Load();
    return *atlases.emplace(std::string(name), std::move(atlas)).first->second;
}

void SpriteAtlas::Reset() {
    Atlases().clear();
}

void SpriteAtlas::Load() {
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
    SDL_Surface* loaded = IMG_Load(png->string().c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("{}: not a readable picture ({}); its sprites are drawn as placeholders", png->string(),
                   IMG_GetError());
        return;
    }
    image_.width = rgba->w;
    image_.height = rgba->h;
    image_.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image_.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    image_.version = 1;
    SDL_FreeSurface(rgba);

    std::ifstream in(*json, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string where;
    try {
        const auto doc = nlohmann::json::parse(text.str());
        const auto& sprites = doc.at("sprites");
        if (!sprites.is_object()) throw std::invalid_argument("\"sprites\" is not an object");
        for (const auto& [spriteName, v] : sprites.items()) {
            where = " sprite \"" + spriteName + "\"";
            const auto& r = v.at("rect");
            if (!r.is_array() || r.size() != 4) throw std::invalid_argument("\"rect\" is not [x, y, w, h]");
            Sprite s{&image_, Int(r[0]), Int(r[1]), Int(r[2]), Int(r[3])};
            if (v.contains("border")) {
                const auto& b = v["border"];
                if (!b.is_array() || b.size() != 4)
                    throw std::invalid_argument("\"border\" is not [left, bottom, right, top]");
                s.left = Int(b[0]);
                s.bottom = Int(b[1]);
                s.right = Int(b[2]);
                s.top = Int(b[3]);
            }
            if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > image_.width ||
                s.y + s.h > image_.height)
                throw std::invalid_argument("\"rect\" lies outside the picture");
            if (s.left < 0 || s.right < 0 || s.top < 0 || s.bottom < 0 || s.left + s.right > s.w ||
                s.top + s.bottom > s.h)
                throw std::invalid_argument("\"border\" does not fit the rect");
            sprites_[spriteName] = s;
        }
    } catch (const std::exception& e) {
        Log::Error("{}:{} {}; its sprites are drawn as placeholders", json->string(), where, e.what());
        sprites_.clear();
        image_ = Image{};
        return;
    }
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
