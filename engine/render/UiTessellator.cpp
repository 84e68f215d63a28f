#include "engine/render/UiTessellator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct Look {
    const Image* image = nullptr;
    bool clipped = false;
    Rect clip;
    bool gray = false;
    bool alphaOnly = false;
};

// Appends triangles and keeps one call per run of the same look.
class Emitter {
public:
    explicit Emitter(UiBatch& out) : out_(out) {}

    void Begin(const Look& look) { look_ = look; }
    uint32_t Vertex(float x, float y, float u, float v, const std::array<uint8_t, 4>& c) {
        out_.vertices.push_back({x, y, u, v, c[0], c[1], c[2], c[3]});
        return static_cast<uint32_t>(out_.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto first = static_cast<uint32_t>(out_.indices.size());
        out_.indices.insert(out_.indices.end(), {a, b, c});
        if (!out_.calls.empty()) {
            UiDrawCall& last = out_.calls.back();
            if (last.image == look_.image && last.clipped == look_.clipped && last.gray == look_.gray &&
                last.alphaOnly == look_.alphaOnly && (!last.clipped || last.clip == look_.clip) &&
                last.firstIndex + last.indexCount == first) {
                last.indexCount += 3;
                return;
            }
        }
        UiDrawCall call;
        call.image = look_.image;
        call.firstIndex = first;
        call.indexCount = 3;
        call.clipped = look_.clipped;
        call.clip = look_.clip;
        call.gray = look_.gray;
        call.alphaOnly = look_.alphaOnly;
        out_.calls.push_back(call);
    }
    // An axis-aligned quad; uv given at its bottom-left (u0, v0) and top-right (u1, v1).
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const std::array<uint8_t, 4>& c) {
        if (x1 <= x0 || y1 <= y0) return;
        const uint32_t a = Vertex(x0, y0, u0, v0, c), b = Vertex(x1, y0, u1, v0, c),
                       d = Vertex(x1, y1, u1, v1, c), e = Vertex(x0, y1, u0, v1, c);
        Triangle(a, b, d);
        Triangle(a, d, e);
    }

private:
    UiBatch& out_;
    Look look_;
};

// Maps a point of the unit square (0,0 bottom-left) to the screen rect and the sprite's uv.
struct SpriteFrame {
    Rect rect;
    const SpriteAtlas::Sprite* s;
    float ScreenX(float fx) const { return rect.xMin() + fx * rect.width; }
    float ScreenY(float fy) const { return rect.yMin() + fy * rect.height; }
    float U(float fx) const { return (static_cast<float>(s->x) + fx * static_cast<float>(s->w)) / ImageW(); }
    float V(float fy) const {
        return (static_cast<float>(s->y) + (1 - fy) * static_cast<float>(s->h)) / ImageH();
    }
    float ImageW() const { return static_cast<float>(std::max(1, s->image->width)); }
    float ImageH() const { return static_cast<float>(std::max(1, s->image->height)); }
};

void UnitQuad(Emitter& e, const SpriteFrame& f, float fx0, float fy0, float fx1, float fy1,
              const std::array<uint8_t, 4>& c) {
    e.Quad(f.ScreenX(fx0), f.ScreenY(fy0), f.ScreenX(fx1), f.ScreenY(fy1), f.U(fx0), f.V(fy0), f.U(fx1),
           f.V(fy1), c);
}

// Nine quads: the borders keep their size (times the UI's scale), the middle stretches.
void Sliced(Emitter& e, const SpriteFrame& f, float pixelScale, const std::array<uint8_t, 4>& c) {
    const auto& s = *f.s;
    float l = static_cast<float>(s.left) * pixelScale, r = static_cast<float>(s.right) * pixelScale;
    float b = static_cast<float>(s.bottom) * pixelScale, t = static_cast<float>(s.top) * pixelScale;
    // A rect smaller than its borders squeezes them in proportion rather than folding them over.
    if (l + r > f.rect.width && l + r > 0) {
        const float k = f.rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > f.rect.height && b + t > 0) {
        const float k = f.rect.height / (b + t);
        b *= k;
        t *= k;
    }
    const std::array<float, 4> xs{f.rect.xMin(), f.rect.xMin() + l, f.rect.xMax() - r, f.rect.xMax()};
    const std::array<float, 4> ys{f.rect.yMin(), f.rect.yMin() + b, f.rect.yMax() - t, f.rect.yMax()};
    const float iw = f.ImageW(), ih = f.ImageH();
    const std::array<float, 4> us{static_cast<float>(s.x) / iw, static_cast<float>(s.x + s.left) / iw,
                                  static_cast<float>(s.x + s.w - s.right) / iw,
                                  static_cast<float>(s.x + s.w) / iw};
    // v grows downwards in the picture while y grows upwards on screen.
    const std::array<float, 4> vs{static_cast<float>(s.y + s.h) / ih,
                                  static_cast<float>(s.y + s.h - s.bottom) / ih,
                                  static_cast<float>(s.y + s.top) / ih, static_cast<float>(s.y) / ih};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            e.Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c);
}

// A pie slice of the unit square seen from `pivot`, between two angles measured clockwise from straight
// up, as a triangle fan through the square's corners that lie inside the slice.
void Radial(Emitter& e, const SpriteFrame& f, Vec2 pivot, float from, float to,
            const std::array<uint8_t, 4>& c) {
    auto exit = [&](float deg) {
        const float a = deg * std::numbers::pi_v<float> / 180.0f;
        const float dx = std::sin(a), dy = std::cos(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - pivot.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -pivot.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - pivot.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -pivot.y / dy);
        return Vec2{std::clamp(pivot.x + t * dx, 0.0f, 1.0f), std::clamp(pivot.y + t * dy, 0.0f, 1.0f)};
    };
    std::array<float, 6> angles{};
    size_t count = 0;
    angles[count++] = from;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        const float dx = corner.x - pivot.x, dy = corner.y - pivot.y;
        if (std::abs(dx) < 1e-6f && std::abs(dy) < 1e-6f) continue;
        float deg = std::atan2(dx, dy) * 180.0f / std::numbers::pi_v<float>;
        while (deg < from) deg += 360;
        while (deg >= from + 360) deg -= 360;
        if (deg > from && deg < to) angles[count++] = deg;
    }
    angles[count++] = to;
    // At most six: an insertion sort, which also spares the optimiser's false bounds warning on std::sort.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
    auto vertex = [&](Vec2 p) { return e.Vertex(f.ScreenX(p.x), f.ScreenY(p.y), f.U(p.x), f.V(p.y), c); };
    const uint32_t centre = vertex(pivot);
    uint32_t prev = vertex(exit(angles[0]));
    for (size_t i = 1; i < count; ++i) {
        const uint32_t next = vertex(exit(angles[i]));
        if (angles[i] > angles[i - 1]) e.Triangle(centre, prev, next);
        prev = next;
    }
}

void Filled(Emitter& e, const SpriteFrame& f, int direction, bool invert, float amount,
            const std::array<uint8_t, 4>& c) {
    if (!(amount > 0)) return;  // nothing, and not a NaN either
    amount = std::min(amount, 1.0f);
    switch (direction) {
        case 0:  // horizontal, from the left
            invert ? UnitQuad(e, f, 1 - amount, 0, 1, 1, c) : UnitQuad(e, f, 0, 0, amount, 1, c);
            return;
        case 1:  // vertical, from the bottom
            invert ? UnitQuad(e, f, 0, 1 - amount, 1, 1, c) : UnitQuad(e, f, 0, 0, 1, amount, c);
            return;
        default:
            break;
    }
    if (amount >= 1) {
        UnitQuad(e, f, 0, 0, 1, 1, c);
        return;
    }
    // Radial 90 turns about the bottom-left corner from the left edge to the bottom edge, 180 about the
    // bottom middle from left to right, 360 about the centre from twelve o'clock; all clockwise, and
    // inverted they end where they would have started.
    Vec2 pivot{0.5f, 0.5f};
    float start = 0, sweep = 360;
    if (direction == 2) pivot = {0, 0}, start = 0, sweep = 90;
    if (direction == 3) pivot = {0.5f, 0}, start = -90, sweep = 180;
    const float from = invert ? start + sweep * (1 - amount) : start;
    const float to = invert ? start + sweep : start + sweep * amount;
    Radial(e, f, pivot, from, to, c);
}

// The checker in tiles of at most its own size, so its squares keep their size on screen.
void Placeholder(Emitter& e, const Rect& r, bool clipped, const Rect& clip, const std::array<uint8_t, 4>& c) {
    const auto& s = SpriteAtlas::Placeholder();
    e.Begin({s.image, clipped, clip, false, false});
    const float tile = static_cast<float>(SpriteAtlas::kPlaceholderSize);
    for (float y = r.yMin(); y < r.yMax(); y += tile)
        for (float x = r.xMin(); x < r.xMax(); x += tile) {
            const float w = std::min(tile, r.xMax() - x), h = std::min(tile, r.yMax() - y);
            e.Quad(x, y, x + w, y + h, 0, 1, w / tile, 1 - h / tile, c);
        }
}

std::array<uint8_t, 4> Rgba(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

void Sprite(Emitter& e, const UIDrawCommand& cmd) {
    const SpriteAtlas::Sprite& s = cmd.sprite ? *cmd.sprite : SpriteAtlas::Placeholder();
    const SpriteFrame f{cmd.rect, &s};
    const auto c = Rgba(cmd.color);
    if (s.placeholder) {
        Placeholder(e, cmd.rect, cmd.clipped, cmd.clip, {255, 255, 255, c[3]});
        return;
    }
    e.Begin({s.image, cmd.clipped, cmd.clip, cmd.gray, false});
    switch (cmd.spriteType) {
        case 1:
            Sliced(e, f, cmd.pixelScale, c);
            break;
        case 2:
            Filled(e, f, cmd.fillDirection, cmd.fillInvert, cmd.fillAmount, c);
            break;
        default:
            UnitQuad(e, f, 0, 0, 1, 1, c);
            break;
    }
}

constexpr int kSteps[] = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256};

// How a label is laid out this frame. A label a tween is growing into place (a window popping in) is
// laid out once, at the size it will end at, and drawn scaled; when the tween ends that is its exact
// layout, so the pop-in rasterises one size and lays out once. Any other label whose size changes from
// frame to frame is being scaled: it is drawn as the layout it had when it last held still, scaled, or,
// before it has ever held still, at a coarse step of sizes; so a tween rasterises a handful of sizes
// rather than every one it passes. Labels without a widget id (tests, tools) always use their exact size.
struct TextFrame {
    int pixelSize;
    float width, height;  // the box the layout fills, in raster pixels
    float scale;          // screen pixels per raster pixel
    bool coarse;          // shrink only to the coarse steps
    KeptLayout* kept;     // the label's own layout; null without a widget id
};

struct History {
    int last = 0, steady = 0, stillFor = 0;
    float steadyW = 0, steadyH = 0;
    bool changed = false;
    KeptLayout kept;    // so a label whose text changes lays out into the same buffers
    uint64_t seen = 0;  // the batch it was last drawn in
};
std::unordered_map<uint64_t, History>& Histories() {
    static std::unordered_map<uint64_t, History> histories;
    return histories;
}
uint64_t batches = 0;

TextFrame FrameFor(const UIDrawCommand& cmd, float boxW, float boxH) {
    constexpr int kStillFrames = 8;  // a slow tween can repeat a size for a frame or two
    auto& histories = Histories();
    const TextFrame exact{cmd.fontSize, boxW, boxH, 1, false, nullptr};
    if (cmd.widgetId == 0) return exact;
    History& h = histories[cmd.widgetId];
    h.seen = batches;
    const TextFrame own{cmd.fontSize, boxW, boxH, 1, false, &h.kept};
    if (cmd.grownFontSize > 0 && cmd.growth > 1) {
        // The box it will have, from the unrounded rect, so it holds still while the label grows.
        const float k = 1 / cmd.growth;
        h.last = cmd.grownFontSize;
        h.changed = false;  // at the end it is simply at its own size
        h.stillFor = 0;
        return {cmd.grownFontSize,
                std::floor(cmd.rect.width * cmd.growth + 0.01f),
                std::floor(cmd.rect.height * cmd.growth + 0.01f),
                k,
                false,
                &h.kept};
    }
    if (cmd.fontSize == h.last) {
        ++h.stillFor;
    } else {
        h.changed = h.last != 0;
        h.stillFor = 0;
        h.last = cmd.fontSize;
    }
    if (h.stillFor >= kStillFrames) {
        h.steady = cmd.fontSize;
        h.steadyW = boxW;
        h.steadyH = boxH;
    }
    if (!h.changed || (cmd.fontSize == h.steady && boxW == h.steadyW)) return own;
    if (h.steady > 0 && h.steadyW >= 1)
        return {h.steady, h.steadyW, h.steadyH, boxW / h.steadyW, false, &h.kept};
    int step = kSteps[std::size(kSteps) - 1];
    for (int s : kSteps)
        if (s >= cmd.fontSize) {
            step = s;
            break;
        }
    const float k = static_cast<float>(cmd.fontSize) / static_cast<float>(step);
    return {step, std::floor(boxW / k), std::floor(boxH / k), k, true, &h.kept};
}

void Label(Emitter& e, const UIDrawCommand& cmd, std::vector<std::string_view>& texts) {
    // Whole pixels inside the rect, so snapped glyphs that fit stay inside it.
    const float x0 = std::ceil(cmd.rect.xMin()), y0 = std::ceil(cmd.rect.yMin());
    const float boxW = std::max(0.0f, std::floor(cmd.rect.xMax()) - x0);
    const float boxH = std::max(0.0f, std::floor(cmd.rect.yMax()) - y0);
    if (boxW < 1 || boxH < 1 || cmd.fontSize < 1) return;
    const TextFrame frame = FrameFor(cmd, boxW, boxH);
    const float k = frame.scale;
    TextStyle style;
    style.font = cmd.font;
    style.pixelSize = frame.pixelSize;
    style.width = frame.width;
    style.height = frame.height;
    style.alignment = cmd.alignment;
    style.overflow = static_cast<TextOverflow>(std::clamp(cmd.overflow, 0, 3));
    style.multiLine = cmd.multiLine;
    style.coarse = frame.coarse;
    texts.clear();
    for (const auto& r : cmd.runs) texts.push_back(r.text);
    if (texts.empty() || style.width < 1 || style.height < 1) return;
    const TextLayout& layout =
        frame.kept ? TextLayout::Lay(texts, style, *frame.kept) : TextLayout::Lay(texts, style);
    if (!layout.hasFont) {
        Placeholder(e, cmd.rect, cmd.clipped, cmd.clip, {255, 255, 255, 255});
        return;
    }
    for (const auto& g : layout.glyphs) {
        const Font::Glyph& fg = *g.glyph;
        const Color& colour = cmd.runs[static_cast<size_t>(g.run)].color;
        e.Begin({fg.page, cmd.clipped, cmd.clip, false, true});
        const float iw = static_cast<float>(fg.page->width), ih = static_cast<float>(fg.page->height);
        const float x = x0 + static_cast<float>(g.x) * k, y = y0 + static_cast<float>(g.y) * k;
        e.Quad(x, y, x + static_cast<float>(fg.w) * k, y + static_cast<float>(fg.h) * k,
               static_cast<float>(fg.x) / iw, static_cast<float>(fg.y + fg.h) / ih,
               static_cast<float>(fg.x + fg.w) / iw, static_cast<float>(fg.y) / ih, Rgba(colour));
    }
}

}  // namespace

void BuildUiBatch(const std::vector<UIDrawCommand>& commands, UiBatch& out) {
    Emitter e(out);
    // A label gone from the screen for a while gives its kept layout back.
    constexpr uint64_t kKeepLayoutFor = 120;
    if (++batches % kKeepLayoutFor == 0)
        for (auto& [id, h] : Histories())
            if (batches - h.seen > kKeepLayoutFor && !h.kept.key.empty()) h.kept = KeptLayout{};
    static std::vector<std::string_view> texts;  // kept: a steady frame allocates nothing
    for (const auto& cmd : commands) {
        if (cmd.kind == UIDrawCommand::Kind::Label)
            Label(e, cmd, texts);
        else
            Sprite(e, cmd);
    }
}

}  // namespace engine
