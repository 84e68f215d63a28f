#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/Gl.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Mat4.h"
#include "engine/render/UiBatch.h"

namespace engine {

// Draws a UiBatch with GL: one vertex and one index buffer per frame, one draw per call of the batch
// (each call is one image, clip and look). Also draws text in the world, through the same shader, with
// a world transform and the depth test on.
//
// Rules worth knowing before touching it:
// - An Image is uploaded the first time it is drawn and again only when its version moved; a steady
//   frame uploads nothing (RenderStats::Frame().textureUploads counts the uploads). A texture not drawn
//   for a few seconds is freed, so a font atlas that went away does not pin its memory.
// - A call without an image uses the 1x1 white texture, so plain rectangles share the shader.
// - Clip rectangles are screen pixels of the picture; the scissor adds the letterbox offset.
// - An alpha-only image (glyphs) takes its colour from the vertices and its coverage from the image.
class UiRenderer {
public:
    bool Init(std::string* error);
    void Draw(const UiBatch& batch, const Viewport& viewport);
    // Text in the world: every text of the frame in one batch, uploaded once, then each text's calls
    // with its own pixels-to-clip transform, depth-tested, not depth-written. Draw reuses the buffers,
    // so the world's text is drawn before the UI.
    void UploadWorldText(const UiBatch& batch);
    void DrawInWorld(const UiBatch& batch, size_t firstCall, size_t callCount, const Mat4& pixelsToClip);
    void EndFrame();

private:
    GLuint TextureFor(const Image* image);
    void Upload(const UiBatch& batch);
    void Submit(const UiBatch& batch, size_t firstCall, size_t callCount, const Mat4& projection,
                const Viewport* scissorBase);

    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer vbo_, ebo_;
    gl::Texture white_;
    GLint uProj_ = -1, uTex_ = -1, uGray_ = -1, uAlphaOnly_ = -1, uCoverage_ = -1;
    struct Cached {
        gl::Texture texture;
        uint64_t version = 0;
        int64_t lastUsed = 0;
        bool refillable = false;  // its picture freed pixels that are costly to bring back: not forgotten
    };
    std::unordered_map<const Image*, Cached> textures_;
    int64_t frame_ = 0;
};

}  // namespace engine
