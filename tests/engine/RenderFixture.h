#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/engine/GlDriverPin.h"

namespace rendertest {

// A frame read back from the GL renderer: row 0 at the top, as the picture is seen.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    engine::Color At(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return engine::Color::FromRGBA32(p[0], p[1], p[2], p[3]);
    }
    // Mean brightness over a small square around a screen point (origin bottom-left).
    float Brightness(int x, int y, int r = 2) const {
        float sum = 0;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const engine::Color c = At(x + dx, y + dy);
                sum += (c.r + c.g + c.b) / 3;
                ++n;
            }
        return sum / static_cast<float>(n);
    }
};

inline bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A hidden GL window under SDL's offscreen driver (no display needed; Mesa draws it), and a world
// camera at the origin looking along +z that shows 12 world units from bottom to top.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SKIP_WITHOUT_GL33();
        engine::FrameLoop::ResetWorld();
        engine::RegisterEngineComponents();
        OpenWindow(640, 360);
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        window_ = nullptr;
        loop_.reset();
        engine::FrameLoop::ResetWorld();
    }

    void OpenWindow(int w, int h) {
        loop_.reset();
        engine::WindowOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        auto win = engine::SdlWindowBackend::Open(o, &error);
        ASSERT_TRUE(win) << error;
        window_ = win.get();
        loop_ = std::make_unique<engine::FrameLoop>(std::move(win));
        testing_gl::KeepGlDriverLoaded();
    }

    engine::Camera* MakeCamera(engine::Vec3 at = {0, 0, -20}, float size = 6) {
        engine::Entity* g = engine::Entity::Create("Main Camera");
        g->tag = engine::Camera::kMainCameraTag;
        g->transform()->SetPosition(at);
        auto* cam = g->AddComponent<engine::Camera>();
        cam->orthographicSize = size;
        return cam;
    }

    engine::MeshRenderer* Shape(const std::string& name, const std::string& mesh, engine::Vec3 at,
                                engine::Vec3 size, engine::Color color, engine::Transform* parent = nullptr) {
        engine::Entity* g = engine::Entity::Create(name, parent);
        g->transform()->SetPosition(at);
        auto* m = g->AddComponent<engine::MeshRenderer>();
        m->mesh = mesh;
        m->size = size;
        m->color = color;
        return m;
    }

    // Runs one frame through the real loop and reads it back.
    Frame Draw() {
        window_->RequestCapture();
        loop_->Frame(1.0f / 60);
        Frame f;
        f.width = window_->drawableWidth();
        f.height = window_->drawableHeight();
        f.rgba = window_->capturedPixels();
        return f;
    }

    // Keeps a look at the frame beside the test binaries.
    static void Keep(const Frame& f, const std::string& name) {
        std::string error;
        engine::SdlWindowBackend::WritePng(std::string(DESKRAID_TEST_BINARY_DIR) + "/render-" + name + ".png",
                                           f.width, f.height, f.rgba, &error);
    }

    engine::SdlWindowBackend* window_ = nullptr;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace rendertest
