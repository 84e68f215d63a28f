// make_icon: draws the game's application icon, a desk with a coin above it on a rounded tile, and
// writes it as a PNG. A stand-in until the drawn art arrives; deterministic, so rebuilds give the same
// bytes.
//
//   make_icon [--check] OUT.png [SIZE]      SIZE defaults to 256
//
// With --check nothing is written: the exit is 1, naming OUT, when OUT's pixels are not the icon's.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Signed distance to a rounded rectangle centred at (cx, cy): negative inside.
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

// Paints layer over base where the distance is negative.
void Over(Rgba& base, float distance, Rgba layer) {
    if (distance >= 0) return;
    const float a = layer.a;
    base = {layer.r * a + base.r * (1 - a), layer.g * a + base.g * (1 - a), layer.b * a + base.b * (1 - a),
            a + base.a * (1 - a)};
}

// The icon in unit coordinates: x right, y down, 0..1.
Rgba Shade(float x, float y) {
    Rgba c{0, 0, 0, 0};
    Over(c, RoundRect(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.12f), {0.18f, 0.42f, 0.69f, 1});    // tile
    Over(c, RoundRect(x, y, 0.5f, 0.72f, 0.34f, 0.05f, 0.02f), {0.55f, 0.36f, 0.20f, 1});   // desk top
    Over(c, RoundRect(x, y, 0.24f, 0.84f, 0.04f, 0.08f, 0.01f), {0.42f, 0.27f, 0.15f, 1});  // legs
    Over(c, RoundRect(x, y, 0.76f, 0.84f, 0.04f, 0.08f, 0.01f), {0.42f, 0.27f, 0.15f, 1});
    Over(c, RoundRect(x, y, 0.62f, 0.6f, 0.12f, 0.07f, 0.015f), {0.85f, 0.88f, 0.92f, 1});  // monitor
    Over(c, RoundRect(x, y, 0.62f, 0.6f, 0.10f, 0.05f, 0.01f), {0.20f, 0.24f, 0.30f, 1});
    Over(c, Circle(x, y, 0.36f, 0.36f, 0.19f), {0.78f, 0.55f, 0.08f, 1});                    // coin rim
    Over(c, Circle(x, y, 0.36f, 0.36f, 0.15f), {0.98f, 0.78f, 0.18f, 1});                    // coin face
    Over(c, RoundRect(x, y, 0.36f, 0.36f, 0.025f, 0.09f, 0.02f), {0.78f, 0.55f, 0.08f, 1});  // slot
    return c;
}

// Pixels, not bytes: the PNG's bytes follow the image library's version.
bool SamePixels(SDL_Surface* image, const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* old = SDL_ConvertSurfaceFormat(loaded, image->format->format, 0);
    SDL_FreeSurface(loaded);
    bool same = old && old->w == image->w && old->h == image->h;
    for (int y = 0; same && y < image->h; ++y)
        same = std::equal(static_cast<const uint8_t*>(image->pixels) + y * image->pitch,
                          static_cast<const uint8_t*>(image->pixels) + y * image->pitch + image->w * 4,
                          static_cast<const uint8_t*>(old->pixels) + y * old->pitch);
    SDL_FreeSurface(old);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::string(argv[1]) == "--check";
    if (check) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_icon [--check] OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "make_icon: size %s is not between 16 and 4096\n", argv[2]);
        return 2;
    }
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        std::fprintf(stderr, "make_icon: %s\n", SDL_GetError());
        return 1;
    }
    constexpr int kSamples = 4;  // per axis, for smooth edges
    auto* pixels = static_cast<uint8_t*>(image->pixels);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x =
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / size;
                    const float y =
                        (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / size;
                    const Rgba s = Shade(x, y);
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            const float n = kSamples * kSamples;
            const float a = sum.a / n;
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            uint8_t* p = pixels + py * image->pitch + px * 4;
            p[0] = byte(a > 0 ? sum.r / sum.a : 0);
            p[1] = byte(a > 0 ? sum.g / sum.a : 0);
            p[2] = byte(a > 0 ? sum.b / sum.a : 0);
            p[3] = byte(a);
        }
    }
    const std::string out = argv[1];
    if (check) {
        const bool same = SamePixels(image, out);
        SDL_FreeSurface(image);
        if (!same)
            std::fprintf(stderr, "make_icon: %s is stale: it is not the icon at %d px\n", out.c_str(), size);
        return same ? 0 : 1;
    }
    const int rc = IMG_SavePNG(image, out.c_str());
    SDL_FreeSurface(image);
    if (rc != 0) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    return 0;
}
