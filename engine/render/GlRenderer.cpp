/*
 * Draws one frame from the scene: the shadow map, the world's solid shapes, the blended shapes and
 * texts, then the UI on top. RenderFrame drives it: it finds a camera, has the world's batches
 * built, lays out world texts, and hands over to DrawWorld, which uploads all instances into one
 * shared buffer before any pass reads them. Each pass then goes through DrawBatch, which points
 * the mesh's instance attributes at its part of that buffer. Meshes and the still shadow map are
 * kept between frames. Init must have succeeded first, with the GL context current; until then
 * RenderFrame draws nothing.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/ScalarMath.h"
#include "engine/core/ThreadClock.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiTessellator.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Locations 0 and 1 advance per vertex, 2 to 7 per instance; Upload and DrawBatch rely on these
// numbers. The cofactor keeps normals square to a stretched surface: a scale of (2, 1, 1) gives
// the diagonal (1, 2, 2), so the normal (1, 1, 0) becomes (1, 2, 0), and the fragment shader
// normalises it.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLightPos;
invariant gl_Position;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    // The cofactor matrix carries normals through any scale; its sign follows a mirroring scale.
    vec3 c0 = iModel0.xyz, c1 = iModel1.xyz, c2 = iModel2.xyz;
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float det = dot(c0, cross(c1, c2));
    vNormal = cof * aNormal * (det < 0.0 ? -1.0 : 1.0);
    vColor = iColor;
    vEmission = iEmission.rgb;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit. The depth bias runs from 0.0015 on a surface facing
// the light to 0.0055 on one edge-on to it. In full shadow with a strength of 0.6, the direct
// light is scaled by 0.4 and the ambient by 0.8. A surface turned away from the light gets no
// direct light and skips the shadow taps, so its ambient is not dimmed.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLightPos;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uViewDir;    // the way the camera looks
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uUseShadow;
uniform int uUnlit;
uniform int uGrey;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Lit(vec3 n) {
    if (uUseShadow == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, -uLightDir), 0.0);
    float bias = 0.0015 + 0.004 * slope;
    // 3x3 taps of the hardware's filtered compare, spread apart: a soft edge a few texels wide.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.5, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec3 c;
    if (uUnlit == 1) {
        c = vColor.rgb;
    } else {
        vec3 n = normalize(vNormal);
        // Both sides are drawn; light the one the camera sees.
        if (dot(n, uViewDir) > 0.0) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        float light = diffuse > 0.0 ? Lit(n) : 1.0;
        float shade = mix(1.0, light, uShadowStrength);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        c = vColor.rgb * (ambient * mix(1.0, 0.8, 1.0 - light) + uLightColor * diffuse * shade);
    }
    c += vEmission;
    if (uGrey == 1) c = vec3(dot(c, vec3(0.299, 0.587, 0.114)));
    fragColor = vec4(c, vColor.a);
}
)";

// Serves two passes: uViewProj holds the light's matrix while the shadow maps are drawn and the
// camera's in the depth pass. The attribute locations match the lit shader's, so both programs can
// use the same vertex arrays.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
// The same arithmetic as the lit pass, so the depth it leaves is the one the lit pass computes.
invariant gl_Position;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
}
)";

// No colour output is needed, because rasterisation alone writes the depth.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Also sets the lit order in DrawWorld: shapes that return false are drawn first, the others after
// them. A shape not listed here counts as round.
bool FlatSided(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::RoundedBox:
        case MeshShape::Wedge:
        case MeshShape::Quad:
        case MeshShape::Disc:
            return true;
        default:
            return false;
    }
}

// Whether a flat-sided shape lays its depth ahead of its lit pass. A rounded box cut coarsely is small
// on screen (its rounding a few pixels across): its stand-in would cost nearly its own triangles to
// save the shading of a few pixels, so it is only lit, where it is the nearest so far.
bool LaysDepthFirst(const MeshKey& key) {
    // A RoundedBox with detail 1 or 2 is left out, while detail 0, or 3 and above, still lays its
    // depth.
    return FlatSided(key.shape) && !(key.shape == MeshShape::RoundedBox && key.detail > 0 && key.detail <= 2);
}

// The sun when a scene has none: from the upper left, a little from the camera's side.
const Vec3 kDefaultLightDir = Vec3{0.7f, -1.0f, 0.45f}.normalized();

// A label's box before the font system measures it: wide enough for the text at this size.
Vec2 TextBox(std::string_view text, int fontSize) {
    // An estimate in units of the font size, plus one unit of slack: "AB" at size 20 gives 1.2 *
    // 20 + 20 = 44 wide and 28 high.
    float units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and pass the
        // ASCII test. UTF-8 continuation bytes match neither branch, so a three-byte Hangul
        // syllable adds 1.0 once.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            units += 0.6f;
        else if ((c & 0xC0) == 0xC0)
            units += 1.0f;  // the lead byte of a wide character
    }
    const auto fs = static_cast<float>(fontSize);
    return {units * fs + fs, fs * 1.4f};
}

}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Stops at the first failure and leaves the reason in error. ready_ is set at the very end, so a
// renderer that is only partly set up does not draw.
bool GlRenderer::Init(std::string* error) {
    if (!lit_.Build(kLitVertex, kLitFragment, error) || !depth_.Build(kDepthVertex, kDepthFragment, error) ||
        !ui_.Init(error))
        return false;
    auto u = [&](const char* n) { return lit_.Uniform(n); };
    // Locations belong to this link of the program: if lit_ or depth_ is ever built again, all of
    // them must be looked up again.
    litViewProj_ = u("uViewProj");
    litLightViewProj_ = u("uLightViewProj");
    litLightDir_ = u("uLightDir");
    litLightColor_ = u("uLightColor");
    litSky_ = u("uSky");
    litGround_ = u("uGround");
    litShadowStrength_ = u("uShadowStrength");
    litShadowMap_ = u("uShadowMap");
    litUnlit_ = u("uUnlit");
    litGrey_ = u("uGrey");
    litViewDir_ = u("uViewDir");
    litShadowTexel_ = u("uShadowTexel");
    litUseShadow_ = u("uUseShadow");
    depthViewProj_ = depth_.Uniform("uViewProj");
    instances_ = gl::Buffer::Create();

    // Two maps: the still office's, kept while it stands, and the frame's, which starts as a copy of it
    // and takes what moves.
    for (auto* target : {&shadowTargets_[0], &shadowTargets_[1]}) {
        target->map = gl::Texture::Create();
        glBindTexture(GL_TEXTURE_2D, target->map.id());
        // Sixteen bits hold the depth range of one office; half the memory of a 24-bit map, which the
        // software rasteriser pads to four bytes a texel.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Required by the sampler2DShadow in the lit shader: a lookup compares the given depth
        // with the stored one and yields 1 where it is less or equal, not the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        target->fbo = gl::Framebuffer::Create();
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->map.id(), 0);
        const GLenum none = GL_NONE;  // glDrawBuffers: OpenGL ES has no glDrawBuffer
        // The framebuffer has no colour attachment, and desktop GL would call it incomplete if a
        // draw or read buffer still named one.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            if (error) *error = "the shadow map framebuffer is incomplete";
            return false;
        }
    }
    ready_ = true;
    return true;
}

// Records the mesh's layout in its vertex array. Attributes 2 to 7 are enabled and set to advance
// once per instance, but get no pointer here, because DrawBatch sets them for each batch's place
// in the instance buffer.
GlRenderer::GpuMesh GlRenderer::Upload(const MeshData& data) {
    GpuMesh m;
    m.vao = gl::VertexArray::Create();
    m.vbo = gl::Buffer::Create();
    m.ebo = gl::Buffer::Create();
    // Must come before the index upload: the element buffer binding is stored in the vertex array
    // that is bound at that moment.
    glBindVertexArray(m.vao.id());
    m.vbo.Upload(GL_ARRAY_BUFFER, data.vertices.data(), data.vertices.size() * sizeof(MeshVertex));
    m.ebo.Upload(GL_ELEMENT_ARRAY_BUFFER, data.indices.data(), data.indices.size() * sizeof(uint32_t));
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    for (GLuint loc = 2; loc <= 7; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    // Unbound so that a later element buffer binding cannot replace this mesh's indices.
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return m;
}

// Builds and uploads a mesh the first time its key is asked for, so a key not seen before costs
// that work in the middle of a frame.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshKey& key) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    return meshes_.emplace(key, Upload(BuildShape(key))).first->second;
}

GlRenderer::GpuMesh& GlRenderer::DepthMeshFor(const MeshKey& key) {
    if (key.shape != MeshShape::RoundedBox) return MeshFor(key);
    auto it = depthMeshes_.find(key);
    if (it != depthMeshes_.end()) return it->second;
    return depthMeshes_.emplace(key, Upload(DepthStandIn(key))).first->second;
}

// Prefers the main Camera component, and otherwise looks from an active entity with the camera
// tag, using the default orthographic projection and background. When it returns false the outputs
// are left untouched.
bool GlRenderer::FindCamera(Mat4& view, Mat4& proj, Color& background) {
    if (Camera* cam = Camera::main()) {
        view = cam->viewMatrix();
        proj = cam->projectionMatrix();
        background = cam->backgroundColor;
        return true;
    }
    // Limits how often the scene is searched: after a miss, the next 29 calls that get here skip
    // the search and the 30th tries again.
    if (!taggedCamera_ && --cameraSearchCooldown_ <= 0) {
        taggedCamera_ = Entity::FindTagged(Camera::kMainCameraTag);
        cameraSearchCooldown_ = 30;
    }
    Entity* obj = taggedCamera_.Get();
    if (!obj || !obj->IsActiveInTree()) return false;
    view = Mat4::View(obj->transform()->position(), obj->transform()->rotation());
    const float h = Camera::kDefaultSize, w = h * Camera::kDefaultAspect;
    proj = Mat4::Ortho(-w, w, -h, h, Camera::kDefaultNear, Camera::kDefaultFar);
    background = Camera::kDefaultBackground;
    return true;
}

// The caller must have put the pass's program in use and uploaded instances_. A given key replaces
// the batch's own mesh, except in the depth pass, which picks its own.
void GlRenderer::DrawBatch(const WorldBatch& b, Pass pass, int64_t* passTriangles, const MeshKey* key) {
    GpuMesh& mesh = pass == Pass::Depth ? DepthMeshFor(b.mesh) : MeshFor(key ? *key : b.mesh);
    glBindVertexArray(mesh.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    const auto stride = static_cast<GLsizei>(sizeof(WorldInstance));
    // GL 3.3 cannot start an instanced draw at a later instance, so the attribute pointers are
    // moved to the batch's first one instead.
    const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(WorldInstance);
    // One attribute per matrix column of 16 bytes, counted from the start of the instance: model
    // must stay the first member of WorldInstance.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(WorldInstance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(WorldInstance, emission)));
    // The depth program lacks these uniforms, and glUniform acts on whichever program is in use,
    // so setting them in another pass would hit the wrong one.
    if (pass == Pass::Lit) {
        glUniform1i(litUnlit_, b.unlit ? 1 : 0);
        glUniform1i(litGrey_, b.grey ? 1 : 0);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    RenderStats& stats = RenderStats::Frame();
    ++stats.drawCalls;
    // A mesh of 36 indices drawn for 10 instances counts as 120 triangles.
    const int64_t triangles = static_cast<int64_t>(mesh.indexCount / 3) * b.instanceCount;
    stats.triangles += triangles;
    if (passTriangles) *passTriangles += triangles;
}

// Turns each world text into a label centred on its own origin and appends its geometry to one
// shared batch. textDraws_ gets one entry per text in the order of world_.texts, and the blended
// pass relies on that order to find them by index.
void GlRenderer::BuildWorldText() {
    textBatch_.Clear();
    textDraws_.clear();
    UIDrawCommand& cmd = textCommand_.empty() ? textCommand_.emplace_back() : textCommand_.front();
    for (const WorldText& t : world_.texts) {
        cmd.kind = UIDrawCommand::Kind::Label;
        // The top bit is set, the slot's generation sits above bit 32 and its index below:
        // generation 3 and index 5 give 0x8000000300000005.
        cmd.widgetId = (uint64_t{1} << 63) | (static_cast<uint64_t>(t.text->slotGeneration()) << 32) |
                       t.text->slotIndex();
        // Held in a member because the command keeps only a span to it. The next text overwrites
        // it, so BuildUiBatch must run before the loop goes on.
        textRun_ = {t.text->text, t.color};
        cmd.runs = std::span<const UIDrawCommand::TextRun>(&textRun_, 1);
        cmd.font = t.text->font;
        cmd.fontSize = std::max(1, t.text->fontSize);
        cmd.alignment = 1;
        cmd.color = t.color;
        const Vec2 box = TextBox(t.text->text, cmd.fontSize);
        cmd.rect = Rect(-box.x / 2, -box.y / 2, box.x, box.y);
        // An empty call between texts: each text's calls stay its own, drawn with its own transform.
        UiDrawCall& separator = textBatch_.calls.emplace_back();
        // Filled in before BuildUiBatch appends more calls, since growing the container may leave
        // this reference dangling.
        separator.firstIndex = static_cast<uint32_t>(textBatch_.indices.size());
        const auto first = static_cast<uint32_t>(textBatch_.calls.size() - 1);
        BuildUiBatch(textCommand_, textBatch_);
        // Text reads left to right whichever way its object was turned.
        Mat4 model = t.model;
        // Column 0 is the text's own x axis. If it points left in view space, the text is mirrored
        // about its centre, which leaves its box in place.
        if (view_.MultiplyVector(model.Column(0)).x < 0) model = model * Mat4::Scale({-1, 1, 1});
        // The range includes the separator: with 4 calls before it and 2 added by the text, first
        // is 4 and the count is 3.
        textDraws_.push_back({first, static_cast<uint32_t>(textBatch_.calls.size()) - first, model});
    }
}

// Flags the shadow map tiles that moving casters may touch this frame, so that DrawShadows can
// restore them when it next draws moving casters. It tests the box around each shape, so it may
// flag too many tiles but should not miss one.
void GlRenderer::MarkMovingTiles(const Mat4& lightViewProj) {
    const auto tiles = static_cast<float>(kShadowTiles);
    for (const WorldBatch& b : world_.opaque) {
        if (!b.castShadows || b.unlit || !b.moving) continue;
        const Vec3 h = MeshHalfExtents(b.mesh);
        for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            const Mat4 m = lightViewProj * world_.instances[i].model;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            // The three bits of c choose the signs of a corner: c = 5 is +x, -y, +z.
            for (int c = 0; c < 8; ++c) {
                const Vec3 p =
                    m.MultiplyPoint({(c & 1) ? h.x : -h.x, (c & 2) ? h.y : -h.y, (c & 4) ? h.z : -h.z});
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // Light space runs -1..1 across the map; a texel's margin for the rasteriser's rounding.
            const float margin = 2.0f / kShadowMapSize;
            // Maps light space to a tile number: with 16 tiles, 0.1 becomes 0.55 * 16 = 8.8, which
            // is tile 8.
            auto tile = [&](float v) {
                return std::clamp(static_cast<int>(std::floor((v * 0.5f + 0.5f) * tiles)), 0,
                                  kShadowTiles - 1);
            };
            // Boxes wholly off the map must be dropped first, because the clamp in tile() would
            // otherwise flag tiles along the edge for them.
            if (x1 < -1 - margin || x0 > 1 + margin || y1 < -1 - margin || y0 > 1 + margin) continue;
            for (int ty = tile(y0 - margin); ty <= tile(y1 + margin); ++ty)
                for (int tx = tile(x0 - margin); tx <= tile(x1 + margin); ++tx)
                    movedTiles_[static_cast<size_t>(ty * kShadowTiles + tx)] = 1;
        }
    }
}

// Chooses how finely a batch's mesh is cut for the shadow map. Box, Wedge and Quad keep their own
// mesh; for the rest, the size in shadow texels decides. The batch shares one mesh, so its largest
// instance sets the detail.
MeshKey GlRenderer::ShadowKey(const WorldBatch& b) const {
    if (b.mesh.shape == MeshShape::Box || b.mesh.shape == MeshShape::Wedge || b.mesh.shape == MeshShape::Quad)
        return b.mesh;
    Vec3 most;
    for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
        const Mat4& m = world_.instances[i].model;
        // The length of a matrix column is the scale along that local axis: a column of (0, 3, 4)
        // means a scale of 5.
        auto length = [&](int col) { return Vec3{m.at(0, col), m.at(1, col), m.at(2, col)}.magnitude(); };
        // The largest of each axis on its own: scales of (1, 2, 1) and (2, 1, 1) give (2, 2, 1).
        most = Vec3::Max(most, {length(0), length(1), length(2)});
    }
    return ShadowDetail(b.mesh, most * shadowTexelsPerUnit_);
}

// Keeps one map of the still casters and one that adds the moving ones, and leaves in shadowDrawn_
// which of the two the lit pass must sample. The instance buffer has to be uploaded already.
void GlRenderer::DrawShadows(const Mat4& lightViewProj, float texelsPerUnit) {
    shadowTexelsPerUnit_ = texelsPerUnit;
    ShadowTarget& still = shadowTargets_[0];
    ShadowTarget& frame = shadowTargets_[1];
    auto begin = [&](const ShadowTarget& target, bool clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo.id());
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        // A scissor left on would cut both the clear and the drawing, and a depth mask left off
        // would stop the clear from working.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        if (clear) glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, which helps keep lit surfaces from
        // shadowing themselves.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth_.id());
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj.m);
    };
    auto casts = [](const WorldBatch& b) { return b.castShadows && !b.unlit; };

    // The still office again only when it changed, or the light did.
    uint64_t signature = world_.stillCastersSignature;
    // The light's matrix is mixed in bit by bit. It is fitted to the bounds of the world's shapes,
    // so a moving shape that changes those bounds also causes a redraw of the still map.
    for (float f : lightViewProj.m) signature = signature * 1099511628211ull ^ math::FloatBits(f);
    if (!stillShadowValid_ || signature != stillShadowSignature_) {
        begin(still, true);
        for (const WorldBatch& b : world_.opaque)
            if (casts(b) && !b.moving) {
                const MeshKey key = ShadowKey(b);
                DrawBatch(b, Pass::Shadow, &RenderStats::Frame().shadowTriangles, &key);
            }
        stillShadowSignature_ = signature;
        stillShadowValid_ = true;
        // The frame's map now holds an outdated copy everywhere, so all tiles are flagged for the
        // next copy.
        std::fill(movedTiles_.begin(), movedTiles_.end(), uint8_t{1});
    }
    bool anyMoving = false;
    for (const WorldBatch& b : world_.opaque) anyMoving = anyMoving || (casts(b) && b.moving);
    // With nothing moving the still map is sampled directly. The frame's map and its flags stay as
    // they are until something moves again.
    shadowDrawn_ = 0;
    if (anyMoving) {
        // Back to the still office where the moving shapes were last frame: rectangles of whole tiles,
        // each row's runs grown downwards while the rows below have the same run.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still.fbo.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo.id());
        glDisable(GL_SCISSOR_TEST);
        auto moved = [&](int x, int y) -> uint8_t& {
            return movedTiles_[static_cast<size_t>(y * kShadowTiles + x)];
        };
        for (int y = 0; y < kShadowTiles; ++y)
            for (int x = 0; x < kShadowTiles;) {
                if (!moved(x, y)) {
                    ++x;
                    continue;
                }
                int x1 = x;
                while (x1 < kShadowTiles && moved(x1, y)) ++x1;
                // True only when the row has exactly this run: tiles 2 to 4 extend into the next
                // row only if 2, 3 and 4 are flagged there and 1 and 5 are not.
                auto sameRun = [&](int row) {
                    for (int i = x; i < x1; ++i)
                        if (!moved(i, row)) return false;
                    return (x == 0 || !moved(x - 1, row)) && (x1 == kShadowTiles || !moved(x1, row));
                };
                int y1 = y + 1;
                while (y1 < kShadowTiles && sameRun(y1)) ++y1;
                // Cleared so that later rows do not copy these tiles again, and so that the flags
                // are empty before this frame's casters are marked.
                for (int row = y; row < y1; ++row)
                    for (int i = x; i < x1; ++i) moved(i, row) = 0;
                const int t = kShadowTile;
                // Source and target rectangles are identical, and both maps share one size and
                // depth format, as a depth copy requires.
                glBlitFramebuffer(x * t, y * t, x1 * t, y1 * t, x * t, y * t, x1 * t, y1 * t,
                                  GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                x = x1;
            }
        // Must follow the restore, which clears the flags. Marked earlier, these tiles would lose
        // their flags and the shapes would leave trails in the next frame.
        MarkMovingTiles(lightViewProj);
        begin(frame, false);
        for (const WorldBatch& b : world_.opaque)
            if (casts(b) && b.moving) {
                const MeshKey key = ShadowKey(b);
                DrawBatch(b, Pass::Shadow, &RenderStats::Frame().shadowTriangles, &key);
            }
        shadowDrawn_ = 1;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Expects RenderFrame to have set view_, viewProj_ and viewport_ and to have built the batches and
// texts for this frame.
void GlRenderer::DrawWorld() {
    if (world_.instances.empty() && world_.texts.empty()) return;
    ui_.UploadWorldText(textBatch_);
    // One upload serves the shadow, depth, lit and blended passes, so it has to come before
    // DrawShadows.
    instances_.Upload(GL_ARRAY_BUFFER, world_.instances.data(),
                      world_.instances.size() * sizeof(WorldInstance));

    struct Sun {
        Vec3 dir = kDefaultLightDir;
        Color color = Light::kDefaultColor;
        float intensity = Light::kDefaultIntensity, shadowStrength = Light::kDefaultShadowStrength;
        bool shadows = true;
        Color skyColor = Light::kDefaultSky, groundColor = Light::kDefaultGround;
    } l;
    // The values are matched to the fields of Sun by position, so the two orders must be changed
    // together.
    if (const Light* light = Light::main())
        l = {light->transform()->forward().normalized(),
             light->color,
             light->intensity,
             light->shadowStrength,
             light->shadows,
             light->skyColor,
             light->groundColor};
    const Vec3 lightDir = l.dir;
    const Color lightColor = l.color;
    const float intensity = l.intensity;

    // The shadow map covers a sphere around every opaque shape, seen from the light.
    Mat4 lightViewProj;
    bool useShadow = l.shadows && l.shadowStrength > 0 && world_.hasBounds;
    if (useShadow) {
        const Vec3 centre = (world_.boundsMin + world_.boundsMax) * 0.5f;
        // The radius is half the box's diagonal: bounds of 6 by 2 by 3 give the length of (3, 1,
        // 1.5), which is 3.5. The minimum keeps the projection from collapsing for a tiny scene.
        const float radius = std::max(0.5f, ((world_.boundsMax - world_.boundsMin) * 0.5f).magnitude());
        // A light that is nearly vertical would be parallel to the usual up axis and leave the
        // rotation without a sideways direction.
        const Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        const Quat rot = Quat::LookRotation(lightDir, up);
        // The eye sits two radii back and sees four deep: with a radius of 3.5 the range is 0 to
        // 14, and the sphere fills 3.5 to 10.5 of it.
        lightViewProj = Mat4::Ortho(-radius, radius, -radius, radius, 0, 4 * radius) *
                        Mat4::View(centre - lightDir * (2 * radius), rot);
        DrawShadows(lightViewProj, static_cast<float>(kShadowMapSize) / (2 * radius));
    }
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glEnable(GL_DEPTH_TEST);
    // The lit pass meets its own depth from the depth pass, so equal must pass; GL_LESS would
    // reject those pixels.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(lit_.id());
    glUniformMatrix4fv(litViewProj_, 1, GL_FALSE, viewProj_.m);
    glUniformMatrix4fv(litLightViewProj_, 1, GL_FALSE, lightViewProj.m);
    glUniform3f(litLightDir_, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(litLightColor_, lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
    glUniform3f(litSky_, l.skyColor.r, l.skyColor.g, l.skyColor.b);
    glUniform3f(litGround_, l.groundColor.r, l.groundColor.g, l.groundColor.b);
    // The view's forward axis in world space: the third row of the view's rotation.
    const Vec3 viewDir = Vec3{view_.at(2, 0), view_.at(2, 1), view_.at(2, 2)}.normalized();
    glUniform3f(litViewDir_, viewDir.x, viewDir.y, viewDir.z);
    glUniform1f(litShadowStrength_, l.shadowStrength);
    glUniform1f(litShadowTexel_, 1.0f / kShadowMapSize);
    glUniform1i(litUseShadow_, useShadow ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTargets_[shadowDrawn_].map.id());
    glUniform1i(litShadowMap_, 1);
    // Back to unit 0, so that later texture binds do not replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
    {
        // The flat-sided shapes (furniture, walls, floor: large on screen, few triangles) lay their depth
        // first; the round ones (the figures' parts: small, many triangles) are lit first and the flat
        // ones after, each only where it is the nearest. A pixel is then lit about once, however many
        // shapes lie behind it (the shadow taps are most of the lit shader's cost), and the software
        // driver, which pays per triangle, sees the figures once.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUseProgram(depth_.id());
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, viewProj_.m);
        for (const WorldBatch& b : world_.opaque)
            if (LaysDepthFirst(b.mesh)) DrawBatch(b, Pass::Depth, &RenderStats::Frame().depthTriangles);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(lit_.id());
    }
    // Each part to the driver as soon as it is submitted: a driver that rasterises on other threads
    // starts on it while this thread still turns the next part's shapes into triangles.
    glFlush();
    // The figures first: where one ties with a flat shape the flat one wins, as it always has.
    for (const WorldBatch& b : world_.opaque)
        if (!FlatSided(b.mesh.shape)) DrawBatch(b, Pass::Lit);
    glFlush();
    for (const WorldBatch& b : world_.opaque)
        if (FlatSided(b.mesh.shape)) DrawBatch(b, Pass::Lit);
    glFlush();

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still tested against the solid shapes but do not hide one another, so
    // their order in world_.blended decides what lies on top.
    glDepthMask(GL_FALSE);
    for (const BlendedItem& item : world_.blended) {
        if (!item.isText) {
            // Set again for each mesh, because a text drawn just before it may have left another
            // program and other state behind.
            glUseProgram(lit_.id());
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            DrawBatch(world_.blendedBatches[item.index], Pass::Lit);
            continue;
        }
        const TextDraw& d = textDraws_[item.index];
        ui_.DrawInWorld(textBatch_, d.firstCall, d.callCount, viewProj_ * d.model);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Runs the whole frame in a fixed order: clear, camera, world, UI. When Init has not succeeded or
// the viewport has no width it returns early, and the font library's frame count does not advance
// either.
void GlRenderer::RenderFrame(int drawableWidth, int drawableHeight) {
    RenderStats& stats = RenderStats::Frame();
    // Reset before anything is drawn, since every pass adds to these counters.
    stats = RenderStats{};
    viewport_ = LetterboxViewport(drawableWidth, drawableHeight);
    if (!ready_ || viewport_.width <= 0) return;

    // Bars first, then the picture's own background.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Mat4 proj;
    Color background = Camera::kDefaultBackground;
    const bool hasCamera = FindCamera(view_, proj, background);
    // glClear ignores the viewport and obeys the scissor, so the scissor is what keeps the
    // background colour off the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // Thread CPU time: on a shared machine a wall clock would count the time we were descheduled.
    if (hasCamera) {
        viewProj_ = proj * view_;
        // As an example of the detail scale below, an orthographic half height of 5 makes
        // proj.at(1, 1) 0.2, and a picture 1000 pixels high then gives 0.2 * 0.5 * 1000 = 100
        // pixels per unit.
        const double start = ThreadCpuSeconds();
        // Screen pixels per world unit along the picture's height, for the detail of curved shapes.
        world_.Build(view_, std::fabs(proj.at(1, 1)) * 0.5f * static_cast<float>(viewport_.height));
        stats.worldBuildSeconds = ThreadCpuSeconds() - start;
        BuildWorldText();
        // Counted from the same start, so buildSeconds includes worldBuildSeconds as well as the
        // text layout.
        stats.buildSeconds += ThreadCpuSeconds() - start;
        DrawWorld();
    } else {
        // Without a camera the batches of an earlier frame are dropped and no world is drawn, but
        // the UI below still is.
        world_.Clear();
        WarmUpStep();
    }

    const double start = ThreadCpuSeconds();
    RenderBackend::CollectUI(uiCommands_);
    uiBatch_.Clear();
    BuildUiBatch(uiCommands_, uiBatch_);
    // Adds the UI's layout to the world's build time; the GL submission that follows is not
    // counted.
    stats.buildSeconds += ThreadCpuSeconds() - start;
    ui_.Draw(uiBatch_, viewport_);
    ui_.EndFrame();
    FontLibrary::Get().EndFrame();  // after the last layout of the frame: idle sizes may go now
}

// Returns four bytes a pixel with the top row first, read from the framebuffer bound for reading.
std::vector<uint8_t> GlRenderer::ReadPixels(int w, int h) const {
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (w <= 0 || h <= 0) return rows;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    // GL delivers the bottom row first, so the rows are turned over: for a picture 2 wide and 3
    // high, the 8 bytes of row 0 go to offset 16.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * stride));
    return out;
}

}  // namespace engine
