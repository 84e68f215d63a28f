/*
 * Turns finished 2-D batches into OpenGL draws. Init must succeed first, with a GL context
 * current; after that both the screen path and the world path copy the batch into one shared pair
 * of buffers and go through Submit, which draws call by call. Submit asks TextureFor for each
 * call's texture, and that is where pictures are uploaded, patched, refilled or replaced by white.
 * The frame counter ties this to EndFrame, which drops cache entries by how long ago they were
 * last drawn.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Coverage pages have one channel, so the red value is moved into alpha before anything else reads
// the texel. Gray is applied last, so it also desaturates the vertex tint.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uGray;
uniform int uAlphaOnly;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
    if (uGray == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Counted in EndFrame calls, and the comparison is strict: a texture last used in frame 10
// survives until the counter reaches 611.
constexpr int64_t kForgetAfterFrames = 600;

}  // namespace

bool UiRenderer::Init(std::string* error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    uProj_ = program_.Uniform("uProj");
    uTex_ = program_.Uniform("uTex");
    uGray_ = program_.Uniform("uGray");
    uAlphaOnly_ = program_.Uniform("uAlphaOnly");
    uCoverage_ = program_.Uniform("uCoverage");
    vao_ = gl::VertexArray::Create();
    vbo_ = gl::Buffer::Create();
    ebo_ = gl::Buffer::Create();
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    // The vertex array records this binding, so Submit only has to bind the array to get the
    // indices too.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_.id());
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    // An atlas the card cannot hold would draw black; the atlas reader refuses it with a message instead.
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    SpriteAtlas::SetTextureLimit(maxTexture);
    white_ = gl::Texture::Create();
    const uint8_t px[4] = {255, 255, 255, 255};
    white_.UploadRgba(1, 1, px);
    return true;
}

// Tries the cached texture first, then the pixels in memory, then the owner's refill. Whatever
// fails ends in the white texture, so the result can always be bound.
GLuint UiRenderer::TextureFor(const Image* image) {
    if (!image) return white_.id();
    // A picture whose pixels were freed after upload is drawn from its texture, while it lasts; what was
    // written into it since then goes in as sub-image updates.
    if (auto kept = textures_.find(image); kept != textures_.end() && image->rgba.empty() && image->refill) {
        Cached& c = kept->second;
        // A moved version with no patches means the change can't be replayed here; the code then
        // falls through to refill and uploads the whole picture.
        if (c.version != image->version && !image->patches.empty()) {
            auto& owned = const_cast<Image&>(*image);
            for (const Image::Patch& p : owned.patches) {
                if (image->format == Image::Format::Coverage)
                    c.texture.UpdateCoverage(p.x, p.y, p.w, p.h, p.pixels.data());
                else
                    c.texture.UpdateRgba(p.x, p.y, p.w, p.h, p.pixels.data());
            }
            // Swapping with an empty vector gives the memory back, where clear() would keep the
            // capacity.
            std::vector<Image::Patch>().swap(owned.patches);
            c.version = image->version;
            ++RenderStats::Frame().textureUploads;
        }
        if (c.version == image->version) {
            c.lastUsed = frame_;
            return c.texture.id();
        }
    }
    // Its owner allowed it by setting refill: the pixels are the owner's to free and bring back.
    auto* owned = image->refill ? const_cast<Image*>(image) : nullptr;
    // Refill runs before the size check and the version comparison because it may change the
    // image's fields.
    if (owned && owned->rgba.empty() && !owned->refill(*owned)) return white_.id();
    // Widened to size_t before multiplying so large sizes don't overflow int; a 512 by 256 RGBA
    // picture must hold exactly 524288 bytes. Anything else is refused below, as the upload would
    // read past the end of the pixels.
    const size_t expected = static_cast<size_t>(std::max(0, image->width)) *
                            static_cast<size_t>(std::max(0, image->height)) *
                            static_cast<size_t>(image->BytesPerPixel());
    if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected) return white_.id();
    auto [it, fresh] = textures_.try_emplace(image);
    Cached& c = it->second;
    c.lastUsed = frame_;
    // A new entry starts at version 0, which an image never bumped also has, so the version alone
    // would miss its first upload.
    if (fresh || c.version != image->version) {
        if (!c.texture) c.texture = gl::Texture::Create();
        if (image->format == Image::Format::Coverage)
            c.texture.UploadCoverage(image->width, image->height, image->rgba.data());
        else
            c.texture.UploadRgba(image->width, image->height, image->rgba.data());
        c.version = image->version;
        ++RenderStats::Frame().textureUploads;
        c.refillable = owned != nullptr && !image->refillIsCheap;
        if (owned) {
            // From here on the empty pixel vector sends later calls down the first branch, which
            // draws from the kept texture.
            std::vector<uint8_t>().swap(owned->rgba);
            std::vector<Image::Patch>().swap(owned->patches);  // already in the full copy
        }
    }
    return c.texture.id();
}

void UiRenderer::Upload(const UiBatch& batch) {
    vbo_.Upload(GL_ARRAY_BUFFER, batch.vertices.data(), batch.vertices.size() * sizeof(UiVertex));
    // The index buffer binding belongs to the bound vertex array, so the array is bound before the
    // indices are uploaded.
    glBindVertexArray(vao_.id());
    ebo_.Upload(GL_ELEMENT_ARRAY_BUFFER, batch.indices.data(), batch.indices.size() * sizeof(uint32_t));
    glBindVertexArray(0);
}

// Expects the batch to be in the buffers already. With a null scissorBase the calls' clip
// rectangles are ignored and no scissor is set; otherwise each drawn call sets its own, so none
// inherits the previous one's.
void UiRenderer::Submit(const UiBatch& batch, size_t firstCall, size_t callCount, const Mat4& projection,
                        const Viewport* scissorBase) {
    glBindVertexArray(vao_.id());
    glUseProgram(program_.id());
    glUniformMatrix4fv(uProj_, 1, GL_FALSE, projection.m);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    // A range running past the last call is cut short, and one starting beyond it draws nothing.
    const size_t end = std::min(batch.calls.size(), firstCall + callCount);
    for (size_t i = firstCall; i < end; ++i) {
        const UiDrawCall& call = batch.calls[i];
        if (call.indexCount == 0) continue;
        if (scissorBase && call.clipped) {
            const Rect& c = call.clip;
            if (c.width <= 0 || c.height <= 0) continue;  // clipped away entirely
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so partly covered edge pixels stay visible: a clip from x 10.4 to
            // 20.2 becomes 10 to 21, 11 pixels wide, and with the viewport at x 100 the scissor
            // starts at 110.
            const int x0 = static_cast<int>(std::floor(c.xMin())),
                      y0 = static_cast<int>(std::floor(c.yMin()));
            const int x1 = static_cast<int>(std::ceil(c.xMax())), y1 = static_cast<int>(std::ceil(c.yMax()));
            glScissor(scissorBase->x + x0, scissorBase->y + y0, x1 - x0, y1 - y0);
        } else if (scissorBase) {
            // Nothing draws into the bars.
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissorBase->x, scissorBase->y, scissorBase->width, scissorBase->height);
        }
        // The argument is evaluated first, so any upload it causes is finished before this call's
        // texture is bound.
        glBindTexture(GL_TEXTURE_2D, TextureFor(call.image));
        glUniform1i(uGray_, call.gray ? 1 : 0);
        glUniform1i(uAlphaOnly_, call.alphaOnly ? 1 : 0);
        glUniform1i(uCoverage_, call.image && call.image->format == Image::Format::Coverage ? 1 : 0);
        // With an index buffer bound, the last argument is a byte offset: first index 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(call.firstIndex) * sizeof(uint32_t)));
        ++RenderStats::Frame().drawCalls;
        RenderStats::Frame().triangles += call.indexCount / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Depth testing and depth writes stay off and blending stays on after this returns, so a later 3-D
// pass has to set its own state.
void UiRenderer::Draw(const UiBatch& batch, const Viewport& viewport) {
    if (batch.calls.empty() || batch.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha gets its own source factor so the target's alpha accumulates: 0.5 drawn over 0.5 gives
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Maps viewport pixels to clip space, so in an 800 wide viewport x 400 lands at 0; the
    // letterbox offset comes from glViewport.
    const Mat4 proj =
        Mat4::Ortho(0, static_cast<float>(viewport.width), 0, static_cast<float>(viewport.height), -1, 1);
    Upload(batch);
    Submit(batch, 0, batch.calls.size(), proj, &viewport);
}

void UiRenderer::UploadWorldText(const UiBatch& batch) {
    if (!batch.indices.empty()) Upload(batch);
}

// Uploads nothing itself: the same batch must have gone through UploadWorldText, with no Draw in
// between. It also leaves the viewport as the caller set it.
void UiRenderer::DrawInWorld(const UiBatch& batch, size_t firstCall, size_t callCount,
                             const Mat4& pixelsToClip) {
    if (batch.indices.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Submit(batch, firstCall, callCount, pixelsToClip, nullptr);
}

// Meant to run once per frame, since the counter it advances is the only clock for texture age.
void UiRenderer::EndFrame() {
    ++frame_;
    // A picture that would have to be brought back from its file is kept.
    std::erase_if(textures_, [&](const auto& kv) {
        return frame_ - kv.second.lastUsed > kForgetAfterFrames && !kv.second.refillable;
    });
}

}  // namespace engine
