#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

struct AtlasSprite;

// Simple stretches the picture over the rectangle, Sliced keeps its borders and stretches the middle,
// Filled shows only fillAmount of it along fillDirection.
enum class SpriteType { Simple, Sliced, Filled };

// Horizontal fills from the left and Vertical from the bottom (from the other side when `invert` is
// set); the radial kinds sweep an angle of 90, 180 or 360 degrees times fillAmount.
enum class UIFillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture from an atlas, by sprite name, over the widget's rectangle. `isGray` draws it without
// colour (the disabled look).
class Sprite : public Widget {
public:
    std::string atlas;
    std::string spriteName;
    SpriteType type = SpriteType::Simple;  // "spriteType" in content: "type" names the component there
    float fillAmount = 1;                  // 0..1
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    bool invert = false;
    bool isGray = false;

    float clampedFill() const;
    // The filled part of uiRect() for the straight fills; the whole rectangle otherwise.
    Rect fillRect() const;
    // The atlas's sprite (or its placeholder), looked up again only when the atlas, the sprite name or
    // the loaded atlases changed, so drawing a steady sprite costs no name look-up.
    const AtlasSprite* drawnSprite() const;

private:
    mutable const AtlasSprite* resolved_ = nullptr;
    mutable std::string resolvedAtlas_, resolvedName_;
    mutable uint64_t resolvedGeneration_ = 0;
};

}  // namespace engine
