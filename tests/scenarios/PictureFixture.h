#pragma once
// Frames of the real game drawn by the GL renderer on a hidden offscreen window (no display needed),
// read back as pixels, and kept as PNGs beside the test binaries (and in $DESKRAID_SCREENSHOT_DIR when
// it is set).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlWindowBackend.h"
#include "harness/ScenarioHarness.h"
#include "tests/engine/GlDriverPin.h"

namespace pictures {

constexpr int kWidth = 1280, kHeight = 720;

struct Shot {
    std::vector<uint8_t> rgba;
    engine::Color At(int x, int y) const {  // y from the top
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return engine::Color::FromRGBA32(p[0], p[1], p[2], p[3]);
    }
};

// The GL window, drawing only the frames a test looks at: the frames played to get there cost no
// rasterising (Mesa draws on the CPU).
class OnDemandBackend : public engine::RenderBackend {
public:
    explicit OnDemandBackend(std::unique_ptr<engine::SdlWindowBackend> w) : window(std::move(w)) {}
    void Render() override {
        if (draw) window->Render();
    }
    bool PumpEvents() override { return window->PumpEvents(); }

    std::unique_ptr<engine::SdlWindowBackend> window;
    bool draw = false;
};

// A hidden offscreen GL window of the pictures' size, the driver pinned for the leak check; null with
// the reason in *error when GL cannot be had.
inline std::unique_ptr<engine::SdlWindowBackend> OpenHiddenWindow(std::string* error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    auto window = engine::SdlWindowBackend::Open(o, error);
    if (window) testing_gl::KeepGlDriverLoaded();
    return window;
}

inline void Keep(const Shot& shot, const std::string& name) {
    std::string error;
    engine::SdlWindowBackend::WritePng(std::string(DESKRAID_TEST_BINARY_DIR) + "/" + name, kWidth, kHeight,
                                       shot.rgba, &error);
    if (const char* dir = std::getenv("DESKRAID_SCREENSHOT_DIR"))
        engine::SdlWindowBackend::WritePng(std::string(dir) + "/" + name, kWidth, kHeight, shot.rgba, &error);
}

// The real game on a hidden GL window (see OpenHiddenWindow), frames played without drawing and drawn
// only when a test asks. error() is set, and nothing else may be used, when GL cannot be had.
class DrawnGame {
public:
    DrawnGame() {
        auto window = OpenHiddenWindow(&error_);
        if (!window) return;
        window_ = window.get();
        auto backend = std::make_unique<OnDemandBackend>(std::move(window));
        backend_ = backend.get();
        h_ = std::make_unique<scenario::ScenarioHarness>(20240611, std::move(backend));
    }
    const std::string& error() const { return error_; }
    scenario::ScenarioHarness& h() { return *h_; }

    // The next frame, drawn and read back.
    Shot Draw() {
        window_->RequestCapture();
        backend_->draw = true;
        h_->loop().Frame(0);
        backend_->draw = false;
        return Shot{window_->capturedPixels()};
    }

protected:
    std::string error_;
    engine::SdlWindowBackend* window_ = nullptr;
    OnDemandBackend* backend_ = nullptr;
    std::unique_ptr<scenario::ScenarioHarness> h_;
};

}  // namespace pictures
