#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/UiBatch.h"

namespace engine {

// Turns a frame's UI draw list into triangles: sprites from their atlases (simple, sliced, filled), labels
// through the font system as glyph quads on alpha-only glyph pages. Appends to `out`; calls come in the
// list's order, neighbours that share image, clip and look merged into one. A sprite or label that cannot
// be drawn (missing atlas, sprite or font) is the magenta and black checker instead.
void BuildUiBatch(const std::vector<UIDrawCommand>& commands, UiBatch& out);

}  // namespace engine
