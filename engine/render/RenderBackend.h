#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

// One thing the UI draws in a frame. Rectangles are screen pixels (origin bottom-left, y up); the list
// comes in drawing order (back first). A label carries its text already split into coloured runs.
struct UIDrawCommand {
    enum class Kind { Sprite, Label };
    struct TextRun {
        std::string text;
        Color color;
    };
    Kind kind = Kind::Sprite;
    std::string objectPath;  // the widget's object, for tests and debugging
    Rect rect;
    Color color = Color::white();
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    // Sprites.
    std::string atlas, spriteName;
    int spriteType = 0;     // 0 simple, 1 sliced, 2 filled
    int fillDirection = 0;  // 0 horizontal, 1 vertical, 2..4 radial 90/180/360
    bool fillInvert = false;
    float fillAmount = 1;
    bool gray = false;
    // Labels.
    std::string text;  // without mark-up
    std::vector<TextRun> runs;
    std::string font;
    int fontSize = 0;   // in screen pixels
    int alignment = 0;  // 0 left, 1 centre, 2 right
    int overflow = 0;   // TextOverflow: 0 shrink, 1 clamp, 2 resize freely, 3 resize height
    bool multiLine = true;
    // Screen pixels per UI unit: slice borders are atlas pixels at the design size and scale with the UI.
    float pixelScale = 1;
};

// Draws one frame of the scene. The null backend draws nothing; the SDL window backend draws with GL
// into a window (an invisible one under SDL_VIDEODRIVER=offscreen).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render() = 0;
    // Polls the platform's events into Input; false once the window asks to close.
    virtual bool PumpEvents() { return true; }
    // True while the window is minimised or has lost focus: the real-clock loop runs no frames then.
    virtual bool Paused() const { return false; }
    // True when the driver accepted to present in step with the display. The real-time loop still
    // checks that a present waits before it stops pacing itself (FramePacer).
    virtual bool SyncsToDisplay() const { return false; }
    // The display's refresh rate in Hz; 0 when unknown or there is no display.
    virtual int DisplayRate() const { return 0; }
    // Seconds the last Render spent presenting its frame.
    virtual double lastPresentSeconds() const { return 0; }

    // The UI kit installs the function that lists a frame's UI draw commands; backends call CollectUI.
    using UIDrawSource = void (*)(std::vector<UIDrawCommand>& out);
    static inline UIDrawSource uiDrawSource = nullptr;
    static void CollectUI(std::vector<UIDrawCommand>& out) {
        out.clear();
        if (uiDrawSource) uiDrawSource(out);
    }
};

// Draws nothing. Asked with KeepUI, it keeps what the UI drew in the last frame so a test can look;
// otherwise it builds no list at all, which is most of what a headless frame would cost.
class NullRenderBackend : public RenderBackend {
public:
    void Render() override {
        if (keepUI_) CollectUI(lastUI_);
    }
    void KeepUI(bool on = true) {
        keepUI_ = on;
        if (!on) lastUI_.clear();
    }
    // Empty unless KeepUI was asked before the frame.
    const std::vector<UIDrawCommand>& lastUI() const { return lastUI_; }

private:
    bool keepUI_ = false;
    std::vector<UIDrawCommand> lastUI_;
};

}  // namespace engine
