#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

namespace {

Rect ToScreen(const ScreenRoot& root, const Rect& ui) {
    const Vec2 a = root.UIToScreen({ui.xMin(), ui.yMin()});
    const Vec2 b = root.UIToScreen({ui.xMax(), ui.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void AddClip(const ScreenRoot& root, const Widget& w, UIDrawCommand& cmd) {
    for (const WidgetLayer* p = w.layer(); p; p = p->parentLayer()) {
        if (!p->clipping) continue;
        const Rect r = ToScreen(root, p->uiClipRect());
        cmd.clip = cmd.clipped ? Intersect(cmd.clip, r) : r;
        cmd.clipped = true;
    }
}

}  // namespace

void UIDrawList::Collect(std::vector<UIDrawCommand>& out) {
    out.clear();
    for (auto& ref : ScreenRoot::list) {
        const ScreenRoot* root = ref.Get();
        if (!root || !root->IsRunning()) continue;
        const float pixelsPerUnit = 1.0f / root->unitsPerPixel();
        for (Widget* w : root->WidgetsInDrawOrder()) {
            const Color c = w->finalColor();
            if (c.a <= 0) continue;
            UIDrawCommand cmd;
            if (auto* s = dynamic_cast<Sprite*>(w)) {
                if (s->spriteName.empty()) continue;
                cmd.kind = UIDrawCommand::Kind::Sprite;
                cmd.atlas = s->atlas;
                cmd.spriteName = s->spriteName;
                cmd.spriteType = static_cast<int>(s->type);
                cmd.fillDirection = static_cast<int>(s->fillDirection);
                cmd.fillInvert = s->invert;
                cmd.fillAmount = s->type == SpriteType::Filled ? s->clampedFill() : 1.0f;
                cmd.gray = s->isGray;
            } else if (auto* l = dynamic_cast<Label*>(w)) {
                cmd.kind = UIDrawCommand::Kind::Label;
                cmd.text = l->processedText();
                if (cmd.text.empty()) continue;
                for (auto& r : l->runs()) cmd.runs.push_back({r.text, r.color});
                cmd.font = l->font;
                const float scale = ScreenRoot::UIScale(*l->transform()).y;
                cmd.fontSize = std::max(
                    1, static_cast<int>(static_cast<float>(l->fontSize) * scale * pixelsPerUnit + 0.5f));
                cmd.alignment = static_cast<int>(l->alignment);
                cmd.overflow = static_cast<int>(l->effectiveOverflow());
                cmd.multiLine = l->multiLine;
            } else {
                continue;
            }
            cmd.objectPath = MethodCall::PathOf(w->entity());
            cmd.rect = ToScreen(*root, w->uiRect());
            cmd.color = c;
            cmd.pixelScale = ScreenRoot::UIScale(*w->transform()).x * pixelsPerUnit;
            AddClip(*root, *w, cmd);
            out.push_back(std::move(cmd));
        }
    }
}

void UIDrawList::Install() {
    RenderBackend::uiDrawSource = &UIDrawList::Collect;
}

}  // namespace engine
