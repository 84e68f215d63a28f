#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

// The CPU side of everything 2-D the renderer draws: pictures in memory and the triangles that use them.
// The font system and the sprite atlases own their Images (stable addresses for their lifetime); the GL
// renderer uploads an Image when it first sees it or when its version has moved on, and never otherwise,
// so a steady frame uploads nothing.
//
//   UiBatch batch;
//   BuildUiBatch(drawList, batch);   // sprites and labels -> vertices, indices, calls
//   renderer.DrawUiBatch(batch);     // one draw per image and clip change

// A picture, rows top to bottom: RGBA8 with premultiplied alpha off, or coverage only (one byte a pixel,
// drawn as white with that alpha: glyph pages, a quarter of the memory).
struct Image {
    enum class Format : uint8_t { Rgba, Coverage };
    int width = 0, height = 0;
    Format format = Format::Rgba;
    std::vector<uint8_t> rgba;  // the pixels: width * height * BytesPerPixel()
    uint64_t version = 0;       // bumped by the owner whenever pixels change
    // Set by an owner that can bring the pixels back (the atlas, from its file): a renderer then frees
    // them once they are on the graphics card, keeps that texture, and calls this when it needs them
    // again (a new context). False when they could not be had; the picture then draws white.
    std::function<bool(Image&)> refill;
    // Set with refill when bringing the pixels back is quick: a renderer may then forget the texture of
    // a picture it has not drawn for a while.
    bool refillIsCheap = false;
    // Pixels written while the copy was freed, for the renderer to add to its texture (then cleared).
    struct Patch {
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<uint8_t> pixels;  // w * h * BytesPerPixel()
    };
    std::vector<Patch> patches;
    int BytesPerPixel() const { return format == Format::Rgba ? 4 : 1; }
};

// Positions are screen pixels (origin bottom-left, y up); uv origin is the image's top-left.
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct UiDrawCall {
    const Image* image = nullptr;  // null = plain colour (the renderer's 1x1 white texture)
    uint32_t firstIndex = 0, indexCount = 0;
    bool clipped = false;
    Rect clip;               // screen pixels, when clipped
    bool gray = false;       // desaturated look
    bool alphaOnly = false;  // the image's alpha is coverage and its colour is the vertex colour (glyphs)
};

struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCall> calls;
    void Clear() {
        vertices.clear();
        indices.clear();
        calls.clear();
    }
};

// What the last frame cost; reset by the renderer at the start of each frame, read by tests and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int glyphsRasterised = 0;
    int textureUploads = 0;
    int64_t triangles = 0;         // every pass, the shadow map's included
    int64_t shadowTriangles = 0;   // of which into the shadow maps
    int64_t depthTriangles = 0;    // of which the depth pass before the lit one
    double buildSeconds = 0;       // building the world's and the UI's draw lists, this thread's CPU time
    double worldBuildSeconds = 0;  // of which WorldDrawList::Build
    static RenderStats& Frame() {
        static RenderStats stats;
        return stats;
    }
};

}  // namespace engine
