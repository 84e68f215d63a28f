// make_icon: draws the game's application icon, a desk with a coin above it on a rounded tile, and
// writes it as a PNG at one size or as scalable SVG. Both come from the one list of shapes below, so the
// sizes never drift apart. A stand-in until the drawn art arrives; deterministic, so rebuilds give the
// same bytes.
//
//   make_icon [--check] OUT.png [SIZE]      SIZE defaults to 256
//   make_icon OUT.svg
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

// A rounded rectangle (centre, half extents, corner radius) or, with hw == 0, a circle of that radius;
// unit coordinates, x right, y down, 0..1.
struct Shape {
    float cx, cy, hw, hh, radius;
    Rgba color;
};

// Back to front.
constexpr Shape kShapes[] = {
    {0.5f, 0.5f, 0.46f, 0.46f, 0.12f, {0.18f, 0.42f, 0.69f, 1}},    // tile
    {0.5f, 0.72f, 0.34f, 0.05f, 0.02f, {0.55f, 0.36f, 0.20f, 1}},   // desk top
    {0.24f, 0.84f, 0.04f, 0.08f, 0.01f, {0.42f, 0.27f, 0.15f, 1}},  // legs
    {0.76f, 0.84f, 0.04f, 0.08f, 0.01f, {0.42f, 0.27f, 0.15f, 1}},
    {0.62f, 0.6f, 0.12f, 0.07f, 0.015f, {0.85f, 0.88f, 0.92f, 1}},  // monitor
    {0.62f, 0.6f, 0.10f, 0.05f, 0.01f, {0.20f, 0.24f, 0.30f, 1}},
    {0.36f, 0.36f, 0, 0, 0.19f, {0.78f, 0.55f, 0.08f, 1}},           // coin rim
    {0.36f, 0.36f, 0, 0, 0.15f, {0.98f, 0.78f, 0.18f, 1}},           // coin face
    {0.36f, 0.36f, 0.025f, 0.09f, 0.02f, {0.78f, 0.55f, 0.08f, 1}},  // slot
};

// Signed distance to the shape: negative inside.
float Distance(const Shape& s, float x, float y) {
    if (s.hw == 0) return std::hypot(x - s.cx, y - s.cy) - s.radius;
    const float qx = std::fabs(x - s.cx) - s.hw + s.radius, qy = std::fabs(y - s.cy) - s.hh + s.radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - s.radius;
}

Rgba Shade(float x, float y) {
    Rgba c{0, 0, 0, 0};
    for (const Shape& s : kShapes) {
        if (Distance(s, x, y) >= 0) continue;
        const Rgba l = s.color;
        c = {l.r * l.a + c.r * (1 - l.a), l.g * l.a + c.g * (1 - l.a), l.b * l.a + c.b * (1 - l.a),
             l.a + c.a * (1 - l.a)};
    }
    return c;
}

int WriteSvg(const std::string& out) {
    FILE* f = std::fopen(out.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", out.c_str());
        return 1;
    }
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::fprintf(
        f, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 1 1\">\n");
    for (const Shape& s : kShapes) {
        const Rgba c = s.color;
        const int r = channel(c.r), g = channel(c.g), b = channel(c.b);
        if (s.hw == 0)
            std::fprintf(f, "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\"", s.cx, s.cy, s.radius);
        else
            std::fprintf(f, "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"", s.cx - s.hw,
                         s.cy - s.hh, 2 * s.hw, 2 * s.hh, s.radius);
        std::fprintf(f, " fill=\"#%02x%02x%02x\"", r, g, b);
        if (c.a < 1) std::fprintf(f, " fill-opacity=\"%g\"", c.a);
        std::fprintf(f, "/>\n");
    }
    std::fprintf(f, "</svg>\n");
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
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
        std::fprintf(stderr, "usage: make_icon [--check] OUT.png [SIZE] | OUT.svg\n");
        return 2;
    }
    const std::string out = argv[1];
    if (out.ends_with(".svg")) {
        if (argc == 3) {
            std::fprintf(stderr, "make_icon: an SVG has no size in pixels\n");
            return 2;
        }
        if (check) {
            std::fprintf(stderr, "make_icon: --check compares PNG pixels only\n");
            return 2;
        }
        return WriteSvg(out);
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
