#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Where the picture goes in a drawable of this size: the largest centred rectangle of the given aspect,
// in whole pixels (origin bottom-left), with black bars on the sides or at top and bottom. A zero-sized
// drawable (a minimised window) gives an empty rectangle.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

inline Viewport LetterboxViewport(int drawableWidth, int drawableHeight, float aspect = 16.0f / 9.0f) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || aspect <= 0) return {};
    int w = drawableWidth, h = static_cast<int>(std::lround(static_cast<float>(drawableWidth) / aspect));
    if (h > drawableHeight) {
        h = drawableHeight;
        w = std::min(drawableWidth,
                     static_cast<int>(std::lround(static_cast<float>(drawableHeight) * aspect)));
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

}  // namespace engine
