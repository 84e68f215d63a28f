#include "engine/render/UiTessellator.h"

#include <algorithm>

namespace engine {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Until atlases and fonts are in, every command is a plain rectangle in its colour.
void BuildUiBatch(const std::vector<UIDrawCommand>& commands, UiBatch& out) {
    for (const auto& cmd : commands) {
        const auto base = static_cast<uint32_t>(out.vertices.size());
        const Rect& r = cmd.rect;
        const UiVertex v{0, 0, 0, 0, Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b), Byte(cmd.color.a)};
        for (auto [x, y] : {std::pair{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()},
                            {r.xMin(), r.yMax()}}) {
            UiVertex corner = v;
            corner.x = x;
            corner.y = y;
            out.vertices.push_back(corner);
        }
        const auto first = static_cast<uint32_t>(out.indices.size());
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
        UiDrawCall call;
        call.firstIndex = first;
        call.indexCount = 6;
        call.clipped = cmd.clipped;
        call.clip = cmd.clip;
        call.gray = cmd.gray;
        auto same = [&](const UiDrawCall& c) {
            return c.image == call.image && c.clipped == call.clipped && c.gray == call.gray &&
                   (!c.clipped || c.clip == call.clip) && c.alphaOnly == call.alphaOnly;
        };
        if (!out.calls.empty() && same(out.calls.back()) &&
            out.calls.back().firstIndex + out.calls.back().indexCount == first) {
            out.calls.back().indexCount += 6;
        } else {
            out.calls.push_back(call);
        }
    }
}

}  // namespace engine
