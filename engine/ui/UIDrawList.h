#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Lists what the UI shows this frame for the render backend: every visible sprite and label of every
// enabled UI root, in drawing order (roots in the order they were enabled, then ScreenRoot's widget order),
// in screen pixels. A sprite without a sprite name and a label without text draw nothing. With `records`
// it also writes what a test reads after the frame (names, text and object paths, which cost strings).
class UIDrawList {
public:
    static void Collect(std::vector<UIDrawCommand>& out, std::vector<UIDrawRecord>* records = nullptr);
    // Installs Collect as the backends' UI source.
    static void Install();
};

}  // namespace engine
