#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldDrawList.h"
#include "engine/scene/Ref.h"

namespace engine {

class Entity;

// The one renderer: the world through the main camera, then the UI through the UI kit's draw list,
// into a drawable letterboxed to 16:9. It needs a current GL 3.3 core context (SdlWindowBackend makes
// one) and draws nothing of its own accord:
//
//   GlRenderer r;
//   if (!r.Init(&error)) ...;               // shaders, buffers, shadow map
//   r.RenderFrame(drawableW, drawableH);    // clear, world, UI
//   std::vector<uint8_t> rgba = r.ReadPixels(drawableW, drawableH);
//
// Rules worth knowing before touching it:
// - The frame: bars black, the picture cleared to the camera's background, a shadow map drawn from the
//   light over the bounds of the opaque shapes, the opaque batches instanced with depth, then the
//   blended things in their sorted order with depth test but no depth write, then the UI on top.
// - The shadow of the still office is drawn into a map of its own only when it changed (the draw list's
//   signature of still casters, or the light); the frame's map is a copy of it plus what moves, which
//   leaves the same depths as drawing everything. Only the tiles the moving shapes covered last frame
//   are copied back each frame (the whole map after the still one changed).
// - Flat-sided opaque shapes lay their depth first, then everything opaque is lit where it is the
//   nearest (round shapes before flat ones, so a tie goes to the flat one), so each pixel is shaded
//   about once. Both passes compute positions the same way (invariant), or the second would miss. A rounded
//   box lays its depth with three boxes inside it (a few dozen triangles instead of hundreds): a little
//   behind its surface, never in front of it; one small on screen (cut coarsely) lays none and is only lit.
// - The shadow map draws each curved shape cut for its size in the map (ShadowDetail), never finer
//   than on screen.
// - The frame is handed to the driver in parts (glFlush between the passes), so a driver that
//   rasterises on other threads starts on the first part while this one still submits the rest.
// - RenderStats::Frame() is reset at the start of each frame and counts GL draw calls (shadow pass
//   included) and texture uploads; the font system adds the glyphs it rasterised.
// - Meshes are built on first use and kept; shapes built at their size keep one mesh per size.
// - While no world is drawn (the title), the first frames draw one warm-up step each
//   (GlRendererWarmUp.cpp): the world's passes once, over shapes that cover no pixel, so the software
//   rasteriser compiles their shaders there and not in the first office frame.
// - The scene's "MainCamera" object without a Camera component is looked for again only every half
//   second while none is found, so the title scene (no world camera) costs no per-frame search.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    bool Init(std::string* error);
    void RenderFrame(int drawableWidth, int drawableHeight);
    // Bottom-up rows as GL reads them are flipped, so row 0 is the top of the picture.
    std::vector<uint8_t> ReadPixels(int drawableWidth, int drawableHeight) const;

    const Viewport& viewport() const { return viewport_; }
    const WorldDrawList& worldList() const { return world_; }
    const UiBatch& uiBatch() const { return uiBatch_; }
    static constexpr int kShadowMapSize = 2048;

private:
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vbo, ebo;
        GLsizei indexCount = 0;
    };
    GpuMesh& MeshFor(const MeshKey& key);
    GpuMesh& DepthMeshFor(const MeshKey& key);  // what lays a shape's depth ahead of its lit pass
    GpuMesh Upload(const MeshData& data);
    bool FindCamera(Mat4& view, Mat4& proj, Color& background);
    enum class Pass { Shadow, Depth, Lit };
    void DrawBatch(const WorldBatch& b, Pass pass, int64_t* passTriangles = nullptr,
                   const MeshKey* mesh = nullptr);
    // The batch's mesh as the shadow map needs it: cut by the largest of its shapes in the map.
    MeshKey ShadowKey(const WorldBatch& b) const;
    // Marks the shadow map's tiles that the moving casters' boxes cover, seen from the light.
    void MarkMovingTiles(const Mat4& lightViewProj);
    void DrawShadows(const Mat4& lightViewProj, float texelsPerUnit);
    void BuildWorldText();
    void DrawWorld();
    void WarmUpStep();

    gl::Program lit_, depth_;
    GLint litViewProj_ = -1, litLightViewProj_ = -1, litLightDir_ = -1, litLightColor_ = -1, litSky_ = -1,
          litGround_ = -1, litShadowStrength_ = -1, litShadowMap_ = -1, litUnlit_ = -1, litGrey_ = -1,
          litViewDir_ = -1, litShadowTexel_ = -1, litUseShadow_ = -1;
    GLint depthViewProj_ = -1;
    gl::Buffer instances_;
    struct ShadowTarget {
        gl::Framebuffer fbo;
        gl::Texture map;
    };
    ShadowTarget shadowTargets_[2];  // the still office's, and the frame's with what moves
    int shadowDrawn_ = 0;            // which the lit pass samples
    float shadowTexelsPerUnit_ = 0;
    uint64_t stillShadowSignature_ = 0;
    bool stillShadowValid_ = false;
    // The frame's map differs from the still one only in these tiles (all of them until first copied).
    static constexpr int kShadowTile = 64, kShadowTiles = kShadowMapSize / kShadowTile;
    std::vector<uint8_t> movedTiles_ = std::vector<uint8_t>(kShadowTiles * kShadowTiles, 1);
    std::map<MeshKey, GpuMesh> meshes_, depthMeshes_;
    UiRenderer ui_;
    WorldDrawList world_;
    std::vector<UIDrawCommand> uiCommands_;
    UiBatch uiBatch_, textBatch_;
    std::vector<UIDrawCommand> textCommand_;
    UIDrawCommand::TextRun textRun_;
    // Each world text's calls in textBatch_, in the order of world_.texts.
    struct TextDraw {
        uint32_t firstCall = 0, callCount = 0;
        Mat4 model;
    };
    std::vector<TextDraw> textDraws_;
    Viewport viewport_;
    Mat4 view_, viewProj_;
    Ref<Entity> taggedCamera_;
    int cameraSearchCooldown_ = 0;
    int framesWithoutWorld_ = 0;
    int warmUpStepsDone_ = 0;
    bool ready_ = false;
};

}  // namespace engine
