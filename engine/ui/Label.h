#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };

// A text on the user interface. The text may carry colour mark-up: "[RRGGBB]" opens a colour and
// "[-]" returns to the colour before it; they nest. Anything else in brackets is plain text. A marked
// colour keeps the label's alpha. With markup off the text is shown as it is.
//
// Sizes come from the real font (FontLibrary), headless too. `overflow` says what happens to text
// that does not fit: by default it shrinks until it does; the resize kinds make the label's size follow
// its text whenever the text, font or size changes (`autoResize` is the same as Fit).
// `multiLine` wraps at the label's width.
class Label : public Widget {
public:
    // One stretch of text in one colour, for the renderer.
    struct Run {
        std::string text;
        Color color;
        bool operator==(const Run&) const = default;
    };

    Label() {
        width = 200;
        height = 30;
    }

    std::string text;
    int fontSize = 24;
    std::string font;  // font resource name; empty = the default UI font
    bool markup = true;
    bool autoResize = false;
    UITextAlignment alignment = UITextAlignment::Center;
    TextOverflow overflow = TextOverflow::Shrink;
    bool multiLine = true;

    void SetText(std::string value);
    // The text as shown: without mark-up when markup is set.
    std::string processedText() const;
    // The shown text in coloured runs, unmarked text in the label's final colour.
    std::vector<Run> runs() const;
    // The same for the renderer, without copying: the text is parsed again only when it (or `markup`)
    // changed, the colours follow finalColor() on every call. Valid until the label is next touched.
    std::span<const UIDrawCommand::TextRun> drawRuns() const;
    // Size of the shown text in UI units, wrapped at the width when the label wraps.
    Vec2 printedSize() const;
    // What the renderer is told: the overflow, with autoResize folded in.
    TextOverflow effectiveOverflow() const { return autoResize ? TextOverflow::Fit : overflow; }

    static std::string StripMarkup(std::string_view text);
    // Runs in order, none empty; neighbours differ in colour.
    static std::vector<Run> ParseMarkup(std::string_view text, Color base);

    void Update() override;

private:
    // What the label's size was last made to fit.
    struct SizedFor {
        std::string text, font;
        int fontSize = 0, width = 0;
        TextOverflow overflow = TextOverflow::Shrink;
        bool multiLine = false;
        bool valid = false;
    };
    SizedFor sizedFor_;

    // The parsed text, kept as offsets into shown_ so that a copied label keeps a valid cache.
    struct CachedRun {
        uint32_t begin = 0, length = 0;
        Color color;        // a marked colour; its alpha is the label's
        bool base = false;  // unmarked: the label's own colour
    };
    mutable std::string runsFor_, shown_;
    mutable bool runsMarkup_ = false, runsValid_ = false;
    mutable std::vector<CachedRun> cachedRuns_;
    mutable std::vector<UIDrawCommand::TextRun> drawRuns_;
};

}  // namespace engine
