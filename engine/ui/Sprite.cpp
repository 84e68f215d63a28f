/*
 * Works out which part of a sprite's rectangle is filled and which atlas picture it shows. The
 * picture is cached in mutable members, keyed by atlas, sprite name and atlas generation, so
 * changing the public fields directly is enough for the next drawnSprite call to notice.
 */
#include "engine/ui/Sprite.h"

#include <optional>
#include <string_view>

#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Reflect.h"

namespace engine {

float Sprite::clampedFill() const {
    return fillAmount < 0 ? 0 : (fillAmount > 1 ? 1 : fillAmount);
}

Rect Sprite::fillRect() const {
    Rect r = uiRect();
    if (type != SpriteType::Filled) return r;
    const float f = clampedFill();
    if (fillDirection == UIFillDirection::Horizontal) {
        float w = r.width * f;
        // A width of 200 filled to 0.25 gives 50, starting at the left edge, or at xMax - 50 when
        // inverted.
        return {invert ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillDirection == UIFillDirection::Vertical) {
        float h = r.height * f;
        return {r.x, invert ? r.yMax() - h : r.y, r.width, h};
    }
    // The radial kinds cut no rectangle, so they get all of it.
    return r;
}

const AtlasSprite* Sprite::drawnSprite() const {
    const uint64_t generation = SpriteAtlas::generation();
    // The generation belongs to the key because `resolved_` is a bare pointer that this sprite
    // doesn't own: with equal names alone, a pointer from before the atlases changed would be used
    // again.
    if (!resolved_ || resolvedGeneration_ != generation || resolvedName_ != spriteName ||
        resolvedAtlas_ != atlas) {
        resolved_ = &SpriteAtlas::Find(atlas).Get(spriteName);
        resolvedAtlas_ = atlas;
        resolvedName_ = spriteName;
        resolvedGeneration_ = generation;
    }
    return resolved_;
}

template <>
struct EnumNames<UIFillDirection> {
    static std::optional<UIFillDirection> FromName(std::string_view s) {
        // The position in this table is cast to the enum, so the names must stay in the order
        // UIFillDirection declares them: "Radial90" at index 2 gives the third value.
        constexpr std::string_view names[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
        for (size_t i = 0; i < std::size(names); ++i)
            if (s == names[i]) return static_cast<UIFillDirection>(i);
        return std::nullopt;
    }
};

template <>
struct EnumNames<SpriteType> {
    static std::optional<SpriteType> FromName(std::string_view s) {
        if (s == "Simple") return SpriteType::Simple;
        if (s == "Sliced") return SpriteType::Sliced;
        if (s == "Filled") return SpriteType::Filled;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(Sprite, Widget, DESKRAID_FIELD(atlas), DESKRAID_FIELD(spriteName),
                   DESKRAID_FIELD_AS("spriteType", type), DESKRAID_FIELD(fillAmount),
                   DESKRAID_FIELD(fillDirection), DESKRAID_FIELD(invert), DESKRAID_FIELD(isGray))

}  // namespace engine
