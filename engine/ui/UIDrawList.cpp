/*
 * Turns the widgets of running screen roots into pixel-space draw commands for the render backend.
 * Install stores Collect in RenderBackend; Collect then walks ScreenRoot::list and takes each
 * root's widgets in draw order. A sprite or label first fills the fields of its own kind, and id,
 * rectangle, colour and clip follow in a tail both share. Record copies the finished command, so
 * it has to run last.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

namespace {

// Converts two opposite corners, then takes minimum and absolute difference, so the size stays
// non-negative even if the conversion flips an axis.
Rect ToScreen(const ScreenRoot& root, const Rect& ui) {
    const Vec2 a = root.UIToScreen({ui.xMin(), ui.yMin()});
    const Vec2 b = root.UIToScreen({ui.xMax(), ui.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Rectangles that do not meet give size 0, not a negative one: x ranges 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void AddClip(const ScreenRoot& root, const Widget& w, UIDrawCommand& cmd) {
    for (const WidgetLayer* p = w.layer(); p; p = p->parentLayer()) {
        if (!p->clipping) continue;
        const Rect r = ToScreen(root, p->uiClipRect());
        // The first clipping layer sets the rectangle and those above can only narrow it: 0..100
        // inside a parent's 50..200 leaves 50..100.
        cmd.clip = cmd.clipped ? Intersect(cmd.clip, r) : r;
        cmd.clipped = true;
    }
}

// Slot and generation: never reused by another widget, never 0.
uint64_t WidgetId(const Widget& w) {
    // The top bit keeps the id non-zero even for slot 0 of generation 0. Generation 2 in slot 5
    // gives 0x8000000200000005.
    return (uint64_t{1} << 63) | (static_cast<uint64_t>(w.slotGeneration()) << 32) | w.slotIndex();
}

UIDrawRecord Record(const UIDrawCommand& cmd, const Widget& w) {
    UIDrawRecord r;
    r.kind = cmd.kind;
    r.objectPath = MethodCall::PathOf(w.entity());
    r.rect = cmd.rect;
    r.color = cmd.color;
    r.clipped = cmd.clipped;
    r.clip = cmd.clip;
    if (auto* s = dynamic_cast<const Sprite*>(&w)) {
        r.atlas = s->atlas;
        r.spriteName = s->spriteName;
        r.spriteType = cmd.spriteType;
        r.fillDirection = cmd.fillDirection;
        r.fillInvert = cmd.fillInvert;
        r.fillAmount = cmd.fillAmount;
        r.gray = cmd.gray;
    }
    // The runs keep their colours, while `text` joins them into one string that can be compared
    // whole.
    for (const auto& run : cmd.runs) {
        r.runs.push_back({std::string(run.text), run.color});
        r.text += run.text;
    }
    r.font = cmd.font;
    r.fontSize = cmd.fontSize;
    r.alignment = cmd.alignment;
    r.overflow = cmd.overflow;
    r.multiLine = cmd.multiLine;
    r.pixelScale = cmd.pixelScale;
    return r;
}

}  // namespace

// Empties `out` but only appends to `records`, so a caller who wants a single frame passes an
// empty vector there.
void UIDrawList::Collect(std::vector<UIDrawCommand>& out, std::vector<UIDrawRecord>* records) {
    out.clear();
    for (auto& ref : ScreenRoot::list) {
        const ScreenRoot* root = ref.Get();
        if (!root || !root->IsRunning()) continue;
        const float pixelsPerUnit = 1.0f / root->unitsPerPixel();
        for (Widget* w : root->WidgetsInDrawOrder()) {
            const Color c = w->finalColor();
            // finalColor includes the alpha of the layers above, so a faded-out window drops out
            // here before any scale or text work.
            if (c.a <= 0) continue;
            UIDrawCommand cmd;
            Vec2 uiScale;  // asked once per widget drawn: each asking walks up to the root
            if (auto* s = dynamic_cast<Sprite*>(w)) {
                if (s->spriteName.empty()) continue;
                uiScale = ScreenRoot::UIScale(*w->transform());
                cmd.kind = UIDrawCommand::Kind::Sprite;
                cmd.sprite = s->drawnSprite();
                cmd.spriteType = static_cast<int>(s->type);
                cmd.fillDirection = static_cast<int>(s->fillDirection);
                cmd.fillInvert = s->invert;
                // Other sprite types report a full fill whatever their own fill value says.
                cmd.fillAmount = s->type == SpriteType::Filled ? s->clampedFill() : 1.0f;
                cmd.gray = s->isGray;
            } else if (auto* l = dynamic_cast<Label*>(w)) {
                cmd.kind = UIDrawCommand::Kind::Label;
                cmd.runs = l->drawRuns();
                if (cmd.runs.empty()) continue;
                uiScale = ScreenRoot::UIScale(*w->transform());
                cmd.font = l->font;
                const float scale = uiScale.y;
                // Adding 0.5 before the cast rounds to the nearest pixel: size 24 at 0.65 pixels
                // per unit is 15.6 and becomes 16. The lower bound of 1 keeps a label scaled to
                // almost nothing from asking for size 0.
                cmd.fontSize = std::max(
                    1, static_cast<int>(static_cast<float>(l->fontSize) * scale * pixelsPerUnit + 0.5f));
                // Only growth above 1 is passed on. The grown size is computed from the unrounded
                // product, not from cmd.fontSize, so rounding is not magnified: size 24 at one
                // pixel per unit with growth 1.5 gives 36.
                if (const float growth = ScaleTween::GrowthAhead(*l->transform()).y; growth > 1) {
                    cmd.growth = growth;
                    cmd.grownFontSize = std::max(
                        1, static_cast<int>(static_cast<float>(l->fontSize) * scale * growth * pixelsPerUnit +
                                            0.5f));
                }
                cmd.alignment = static_cast<int>(l->alignment);
                cmd.overflow = static_cast<int>(l->effectiveOverflow());
                cmd.multiLine = l->multiLine;
            } else {
                continue;
            }
            cmd.widgetId = WidgetId(*w);
            cmd.rect = ToScreen(*root, w->uiRect());
            cmd.color = c;
            cmd.pixelScale = uiScale.x * pixelsPerUnit;
            AddClip(*root, *w, cmd);
            out.push_back(cmd);
            if (records) records->push_back(Record(cmd, *w));
        }
    }
}

void UIDrawList::Install() {
    RenderBackend::uiDrawSource = &UIDrawList::Collect;
}

}  // namespace engine
