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
    if (text.compare(i, 3, "[-]") == 0) {
        length = 3;
        return Mark::Close;
    }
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

std::string Label::StripMarkup(std::string_view text) {
    std::string out;
    for (const Run& r : ParseMarkup(text, Color::white())) out += r.text;
    return out;
}

std::vector<Label::Run> Label::ParseMarkup(std::string_view text, Color base) {
    std::vector<Run> runs;
    std::vector<Color> stack{base};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += pending;
        else
            runs.push_back({std::move(pending), stack.back()});
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        Color colour;
        size_t length = 0;
        Mark mark = text[i] == '[' ? ReadMark(text, i, colour, length) : Mark::None;
        if (mark == Mark::None) {
            pending += text[i++];
            continue;
        }
        flush();
        if (mark == Mark::Open) {
            colour.a = base.a;
            stack.push_back(colour);
        } else if (stack.size() > 1) {
            stack.pop_back();
        }
        i += length;
    }
    flush();
    return runs;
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
            line += c < 0x80 ? size * 0.5f : size;
        }
    }
    widest = std::max(widest, line);
    return {std::ceil(widest), std::ceil(static_cast<float>(lines) * size * 1.2f)};
}

void Label::Update() {
    const TextOverflow o = effectiveOverflow();
    if (o != TextOverflow::Fit && o != TextOverflow::FitHeight) return;
    std::string key = text + '\x1f' + font + '\x1f' + std::to_string(fontSize) + '\x1f' +
                      std::to_string(o == TextOverflow::FitHeight ? width : 0) + (multiLine ? "m" : "s");
    if (sizedFor_ == key) return;
    sizedFor_ = std::move(key);
    const Vec2 s = printedSize();
    if (o == TextOverflow::Fit) width = static_cast<int>(std::ceil(s.x));
    height = static_cast<int>(std::ceil(s.y));
}

template <>
struct EnumNames<TextOverflow> {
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
