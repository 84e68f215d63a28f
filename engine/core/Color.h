/*
 * Holds a colour as four floats, with 1 as full intensity or full opacity, and builds it from
 * bytes, a hex number or a named constant. Nothing limits the components, so values outside 0..1
 * are kept as given.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color FromRGBA32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    static Color Lerp(const Color& a, const Color& b, float t) {
        // Holding t to 0..1 keeps the result between a and b: 1.5 gives b.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
