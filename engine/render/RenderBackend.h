#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

struct AtlasSprite;

// One thing the UI draws in a frame. Rectangles are screen pixels (origin bottom-left, y up); the list
// comes in drawing order (back first). A label carries its text already split into coloured runs.
//
// A command owns nothing and holds no string: a sprite is a handle into its atlas, a label's runs and
// font name are views into the widget's own text, valid until the game runs again. So a steady frame
// builds its list without touching the heap. Whoever keeps a frame past that (tests) keeps UIDrawRecords.
struct UIDrawCommand {
    enum class Kind { Sprite, Label };
    struct TextRun {
        std::string_view text;
        Color color;
    };
    Kind kind = Kind::Sprite;
    // Who drew it, for the state the tessellator keeps per widget (a label being scaled); 0 = nobody.
    uint64_t widgetId = 0;
    Rect rect;
    Color color = Color::white();
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    // Sprites: null draws the placeholder.
    const AtlasSprite* sprite = nullptr;
    int spriteType = 0;     // 0 simple, 1 sliced, 2 filled
    int fillDirection = 0;  // 0 horizontal, 1 vertical, 2..4 radial 90/180/360
    bool fillInvert = false;
    float fillAmount = 1;
    bool gray = false;
    // Labels.
    std::span<const TextRun> runs;
    std::string_view font;
    int fontSize = 0;  // in screen pixels
    // A label that a tween is growing into place: its size in screen pixels once grown, and how much
    // larger (along y) it will be by then; 0 and 1 when it is not growing.
    int grownFontSize = 0;
    float growth = 1;
    int alignment = 0;  // 0 left, 1 centre, 2 right
    int overflow = 0;   // TextOverflow: 0 shrink, 1 clamp, 2 resize freely, 3 resize height
    bool multiLine = true;
    // Screen pixels per UI unit: slice borders are atlas pixels at the design size and scale with the UI.
    float pixelScale = 1;
};

// A command as a test reads it after the frame: names and text copied out, and the widget's object path.
struct UIDrawRecord {
    using Kind = UIDrawCommand::Kind;
    Kind kind = Kind::Sprite;
    std::string objectPath;
    Rect rect;
    Color color = Color::white();
    bool clipped = false;
    Rect clip;
    std::string atlas, spriteName;
    int spriteType = 0;
    int fillDirection = 0;
    bool fillInvert = false;
    float fillAmount = 1;
    bool gray = false;
    struct Run {
        std::string text;
        Color color;
    };
    std::string text;  // without mark-up
    std::vector<Run> runs;
    std::string font;
    int fontSize = 0;
    int alignment = 0;
    int overflow = 0;
    bool multiLine = true;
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
    // With `records` it also writes the owning copies a test reads.
    using UIDrawSource = void (*)(std::vector<UIDrawCommand>& out, std::vector<UIDrawRecord>* records);
    static inline UIDrawSource uiDrawSource = nullptr;
    static void CollectUI(std::vector<UIDrawCommand>& out, std::vector<UIDrawRecord>* records = nullptr) {
        out.clear();
        if (records) records->clear();
        if (uiDrawSource) uiDrawSource(out, records);
    }
};

// Draws nothing. Asked with KeepUI, it keeps what the UI drew in the last frame so a test can look;
// otherwise it builds no list at all, which is most of what a headless frame would cost.
class NullRenderBackend : public RenderBackend {
public:
    void Render() override {
        if (keepUI_) CollectUI(commands_, &lastUI_);
    }
    void KeepUI(bool on = true) {
        keepUI_ = on;
        if (!on) lastUI_.clear();
    }
    // Empty unless KeepUI was asked before the frame.
    const std::vector<UIDrawRecord>& lastUI() const { return lastUI_; }

private:
    bool keepUI_ = false;
    std::vector<UIDrawCommand> commands_;
    std::vector<UIDrawRecord> lastUI_;
};

}  // namespace engine
