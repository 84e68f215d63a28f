/*
 * Parses a label's colour mark-up and sizes the label to its text. Parse does the reading for the
 * stripped text, the run list and the renderer's runs, handing each shown character with its
 * colour to a callback. drawRuns caches the parse and reapplies the final colour on each call,
 * while Update caches what the size was last fitted to, so an unchanged label is neither parsed
 * nor measured again. SetText runs Update itself; a direct write to `text` is picked up by the
 * next Update or drawRuns.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/resources/Reflect.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Mark { None, Open, Close };

// The mark-up at text[i], if any; `length` is how much of the text it takes.
Mark ReadMark(std::string_view text, size_t i, Color& colour, size_t& length) {
    // compare() shortens the range at the end of the text, so a lone "[" in last place is simply
    // no match.
    if (text.compare(i, 3, "[-]") == 0) {
        length = 3;
        return Mark::Close;
    }
    // An opening mark is exactly eight characters, and this length check must come before the
    // indexing. "[FF8000]" passes and gives 0xFF8000; a wrong length or a non-hex digit makes it
    // plain text.
    if (i + 8 > text.size() || text[i] != '[' || text[i + 7] != ']') return Mark::None;
    uint32_t rgb = 0;
    for (size_t k = 1; k <= 6; ++k) {
        int d = HexDigit(text[i + k]);
        if (d < 0) return Mark::None;
        rgb = rgb * 16 + static_cast<uint32_t>(d);
    }
    colour = Color::FromHex(rgb);
    length = 8;
    return Mark::Open;
}

}  // namespace

namespace {

// Reads the mark-up and hands every shown character to `add` with its colour and whether that is the
// base colour, so the caller builds its runs without copies.
template <typename Add>
void Parse(std::string_view text, Color base, Add&& add) {
    struct Open {
        Color color;
        bool base;
    };
    static thread_local std::vector<Open> stack;  // kept: parsing allocates nothing once it has grown
    // Colours left open by the previous text are still on the stack.
    stack.clear();
    // The base entry is never popped, so back() is valid throughout the loop.
    stack.push_back({base, true});
    for (size_t i = 0; i < text.size();) {
        Color colour;
        size_t length = 0;
        Mark mark = text[i] == '[' ? ReadMark(text, i, colour, length) : Mark::None;
        if (mark == Mark::None) {
            add(text[i++], stack.back().color, stack.back().base);
            continue;
        }
        if (mark == Mark::Open) {
            colour.a = base.a;
            stack.push_back({colour, false});
        } else if (stack.size() > 1) {
            // A "[-]" with nothing open changes no colour but is still swallowed, not shown.
            stack.pop_back();
        }
        i += length;
    }
}

}  // namespace

std::string Label::StripMarkup(std::string_view text) {
    std::string out;
    Parse(text, Color::white(), [&](char c, const Color&, bool) { out += c; });
    return out;
}

std::vector<Label::Run> Label::ParseMarkup(std::string_view text, Color base) {
    std::vector<Run> runs;
    Parse(text, base, [&](char c, const Color& colour, bool) {
        // Neighbouring characters of equal colour share a run even across marks, so "a[-]b" gives
        // the single run "ab".
        if (!runs.empty() && runs.back().color == colour)
            runs.back().text += c;
        else
            runs.push_back({std::string(1, c), colour});
    });
    return runs;
}

std::span<const UIDrawCommand::TextRun> Label::drawRuns() const {
    // Only the text and the markup switch decide how the runs are split; a change of font, size or
    // colour keeps the cache.
    if (!runsValid_ || runsMarkup_ != markup || runsFor_ != text) {
        // Into the kept buffers: a label whose text changes every frame allocates nothing here.
        runsFor_ = text;
        runsMarkup_ = markup;
        runsValid_ = true;
        cachedRuns_.clear();
        shown_.clear();
        if (markup) {
            Parse(text, Color::white(), [&](char c, const Color& colour, bool base) {
                shown_ += c;
                // `base` is compared too: text marked white must not join unmarked text, which is
                // parsed as white here but takes the label's own colour below.
                if (!cachedRuns_.empty() && cachedRuns_.back().color == colour &&
                    cachedRuns_.back().base == base)
                    ++cachedRuns_.back().length;
                else
                    cachedRuns_.push_back({static_cast<uint32_t>(shown_.size() - 1), 1, colour, base});
            });
        } else if (!text.empty()) {
            shown_ = text;
            cachedRuns_.push_back({0, static_cast<uint32_t>(text.size()), Color::white(), true});
        }
        drawRuns_.resize(cachedRuns_.size());
    }
    // Colours and views are refilled on each call: a tint or fade needs no new parse, and in a
    // copied label the old views would still point into the other label's `shown_`.
    const Color own = finalColor();
    for (size_t i = 0; i < cachedRuns_.size(); ++i) {
        const CachedRun& r = cachedRuns_[i];
        Color c = r.base ? own : r.color;
        c.a = own.a;
        drawRuns_[i] = {std::string_view(shown_).substr(r.begin, r.length), c};
    }
    return drawRuns_;
}

void Label::SetText(std::string value) {
    text = std::move(value);
    Update();  // labels that follow their text take its size at once, not a frame later
}

std::string Label::processedText() const {
    return markup ? StripMarkup(text) : text;
}

std::vector<Label::Run> Label::runs() const {
    if (!markup) return text.empty() ? std::vector<Run>{} : std::vector<Run>{{text, finalColor()}};
    return ParseMarkup(text, finalColor());
}

Vec2 Label::printedSize() const {
    const std::string shown = processedText();
    if (shown.empty()) return {0, 0};
    TextStyle style;
    style.font = font;
    style.pixelSize = std::max(1, fontSize);
    // Under Fit the width is a result of measuring, so the current one must not limit the text.
    style.width = effectiveOverflow() == TextOverflow::Fit ? 0 : static_cast<float>(width);
    style.multiLine = multiLine;
    style.overflow = effectiveOverflow();
    const TextLayout& t = TextLayout::Measure(shown, style);
    if (t.hasFont) return {static_cast<float>(t.width), static_cast<float>(t.height)};
    // No font at all (said once by the font library): a rough size keeps layouts usable.
    const float size = static_cast<float>(style.pixelSize);
    float widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else if (c < 0x80 || c >= 0xC0) {
            // Counts UTF-8 characters: ASCII takes half the font size, a lead byte the full size,
            // and continuation bytes (0x80 to 0xBF) nothing. At size 20 "aé" is 10 + 20 = 30 wide.
            line += c < 0x80 ? size * 0.5f : size;
        }
    }
    widest = std::max(widest, line);
    return {std::ceil(widest), std::ceil(static_cast<float>(lines) * size * 1.2f)};
}

void Label::Update() {
    const TextOverflow o = effectiveOverflow();
    if (o != TextOverflow::Fit && o != TextOverflow::FitHeight) return;
    // Under Fit the width is written below, so it stays out of the key as 0; under FitHeight a new
    // width wraps the text anew and must trigger a new measure.
    const int wrapWidth = o == TextOverflow::FitHeight ? width : 0;
    SizedFor& f = sizedFor_;
    if (f.valid && f.text == text && f.font == font && f.fontSize == fontSize && f.width == wrapWidth &&
        f.overflow == o && f.multiLine == multiLine)
        return;
    // Recorded once per change: a size set by hand afterwards stands until one of these values
    // changes.
    f = {text, font, fontSize, wrapWidth, o, multiLine, true};
    const Vec2 s = printedSize();
    // FitHeight leaves the width alone and only the height follows the text. Rounding up keeps the
    // text from exceeding the box by a fraction.
    if (o == TextOverflow::Fit) width = static_cast<int>(std::ceil(s.x));
    height = static_cast<int>(std::ceil(s.y));
}

template <>
struct EnumNames<TextOverflow> {
    // Names must match exactly, case included; anything else yields nullopt.
    static std::optional<TextOverflow> FromName(std::string_view s) {
        if (s == "Shrink") return TextOverflow::Shrink;
        if (s == "Clip") return TextOverflow::Clip;
        if (s == "Fit") return TextOverflow::Fit;
        if (s == "FitHeight") return TextOverflow::FitHeight;
        return std::nullopt;
    }
};

template <>
struct EnumNames<UITextAlignment> {
    static std::optional<UITextAlignment> FromName(std::string_view s) {
        if (s == "Left") return UITextAlignment::Left;
        if (s == "Center") return UITextAlignment::Center;
        if (s == "Right") return UITextAlignment::Right;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(Label, Widget, DESKRAID_FIELD(text), DESKRAID_FIELD(fontSize), DESKRAID_FIELD(font),
                   DESKRAID_FIELD(markup), DESKRAID_FIELD(autoResize), DESKRAID_FIELD(alignment),
                   DESKRAID_FIELD(overflow), DESKRAID_FIELD(multiLine))

}  // namespace engine
