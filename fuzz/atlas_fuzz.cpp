// The sprite atlas's JSON of rectangles and borders, checked against a picture whose size the first
// byte picks (from tiny to the largest a graphics card takes). The picture itself is decoded by the
// image library, not here.
#include <cstdint>
#include <map>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size < 1) return 0;
    static const int kSides[] = {1, 64, 2048, 8192};
    const int width = kSides[data[0] & 3], height = kSides[(data[0] >> 2) & 3];
    std::map<std::string, engine::SpriteAtlas::Sprite, std::less<>> sprites;
    std::string error;
    if (engine::SpriteAtlas::ReadSprites(fuzz::Text(data + 1, size - 1), width, height, sprites, &error))
        for (const auto& [name, s] : sprites)
            if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.w > width - s.x || s.h > height - s.y ||
                s.left + s.right > s.w || s.top + s.bottom > s.h)
                __builtin_trap();  // a kept sprite always lies inside the picture
    return 0;
}
