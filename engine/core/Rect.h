/*
 * An axis-aligned rectangle stored as its minimum corner and size, with the far edges computed on
 * demand. The tests count the minimum edges as inside and the maximum edges as outside, and expect
 * width and height not to be negative.
 */
#pragma once
#include "engine/core/Vec2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const {
        // For x = 0 and width = 10, 0 is inside and 10 is not, so a point on the border of two
        // adjoining rectangles belongs to one of them.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons: 0 to 10 and 10 to 20 touch but do not overlap.
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
