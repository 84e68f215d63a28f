#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };

// A text on the user interface. The text may carry colour mark-up: "[RRGGBB]" opens a colour and
// "[-]" returns to the colour before it; they nest. Anything else in brackets is plain text. A marked
// colour keeps the label's alpha. With supportEncoding off the text is shown as it is.
//
// Sizes are estimates from the font size (no glyph metrics here): half the font size per ASCII
// character, the full size per wider character, 1.2 font sizes per line. With `autoResize` the
// label's width and height follow that estimate whenever the text changes.
class UILabel : public UIWidget {
public:
    // One stretch of text in one colour, for the renderer.
    struct Run {
        std::string text;
        Color color;
        bool operator==(const Run&) const = default;
    };

    UILabel() {
        width = 200;
        height = 30;
    }

    std::string text;
    int fontSize = 24;
    std::string font;  // font resource name; empty = the default UI font
    bool supportEncoding = true;
    bool autoResize = false;
    UITextAlignment alignment = UITextAlignment::Center;

    void SetText(std::string value);
    // The text as shown: without mark-up when supportEncoding is set.
    std::string processedText() const;
    // The shown text in coloured runs, unmarked text in the label's final colour.
    std::vector<Run> runs() const;
    // Estimated size of the shown text in UI units.
    Vec2 printedSize() const;

    static std::string StripMarkup(std::string_view text);
    // Runs in order, none empty; neighbours differ in colour.
    static std::vector<Run> ParseMarkup(std::string_view text, Color base);

    void Update() override;

private:
    std::string sizedFor_;
};

}  // namespace engine
