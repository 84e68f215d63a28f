#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/UiBatch.h"

namespace engine {

// A picture holding many sprites: UI/Atlas/<name>.png beside UI/Atlas/<name>.json, found under the asset
// roots and loaded on first use.
//
//   {"sprites": {"btn_ok": {"rect": [x, y, w, h], "border": [left, bottom, right, top]}}}
//
//   const SpriteAtlas::Sprite& s = SpriteAtlas::Find("UI").Get("btn_ok");
//
// `rect` is in pixels from the PNG's top-left, `border` (optional, zeros by default) are the insets that
// a sliced sprite keeps unscaled.
//
// Rules worth knowing before touching it:
// - Nothing here fails: a missing or damaged atlas logs one error line naming the file and becomes the
//   placeholder, a magenta and black checker; an unknown sprite name logs once per name and draws the
//   placeholder too, so a mistake shows on screen instead of leaving a hole.
// - A picture larger than the GPU can hold is refused the same way (the renderer tells TextureLimit at
//   start-up; before that a size every desktop GPU takes applies), and so is its PNG before decoding.
// - Atlases and their Images live until Reset (tests, a change of asset roots), which waits for any
//   decode that Preload started.
// One sprite of an atlas; its address holds until SpriteAtlas::Reset.
struct AtlasSprite {
    const Image* image = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0, bottom = 0, right = 0, top = 0;  // slice borders in pixels
    bool placeholder = false;
};

class SpriteAtlas {
public:
    using Sprite = AtlasSprite;

    // The checker is drawn one texel per screen pixel, tiled, so it reads as a checker at any size.
    static constexpr int kPlaceholderSize = 128;

    static const SpriteAtlas& Find(std::string_view name);
    // Starts decoding the atlas's picture on another thread, so that the first Find, which waits for
    // it, need not decode while the window and GL come up. Does nothing for an atlas loaded already.
    static void Preload(std::string_view name);
    static void Reset();
    // Moves with every Reset: a widget that keeps a Sprite* looks it up again when this changed.
    static uint64_t generation();
    static const Sprite& Placeholder();

    // The largest width or height of a picture. SetTextureLimit is the GPU's, which only ever lowers it;
    // it applies to atlases loaded after it.
    static int TextureLimit();
    static void SetTextureLimit(int pixels);

    // The "sprites" of an atlas's JSON against a picture of width x height (image left null). False,
    // with the reason (and the sprite) in error, when any entry is unusable; nothing is kept then.
    static bool ReadSprites(std::string_view json, int width, int height,
                            std::map<std::string, Sprite, std::less<>>& sprites, std::string* error);

    const std::string& name() const { return name_; }
    bool loaded() const { return loaded_; }
    const Image& image() const { return image_; }
    const Sprite& Get(std::string_view spriteName) const;

private:
    void Load();

    std::string name_;
    bool loaded_ = false;
    Image image_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    mutable std::set<std::string, std::less<>> unknown_;  // names already reported
};

}  // namespace engine
