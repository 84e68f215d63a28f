/*
 * Scrolls content by shifting the local positions of the view's direct children, while the view
 * itself stays put. Drag masks the movement to the allowed axes, moves the children and then lets
 * RestrictWithinBounds measure the result and push it back; SetDragAmount instead computes the
 * shift to a given fraction directly. Measuring is done in the root's UI units, for the content
 * and the clip rectangle alike, so each shift passes through ToLocal before MoveContent applies
 * it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/resources/Reflect.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/UiRole.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

namespace {

// `any` and `r` are carried through the whole recursion. An inactive object ends its branch, so
// widgets below it don't count.
void Grow(const Entity& g, bool& any, Rect& r) {
    if (!g.IsActiveInTree() || g.destroyed()) return;
    for (auto& c : g.components())
        if (auto* w = AsWidget(*c); w && w->enabled() && !w->destroyed()) {
            const Rect u = w->uiRect();
            // The first rectangle replaces `r` rather than joining it, otherwise the default
            // rectangle would count as content. After that, spans 0 to 10 and 20 to 30 merge into
            // 0 to 30.
            if (!any) {
                r = u;
                any = true;
                continue;
            }
            const float x0 = std::min(r.xMin(), u.xMin()), y0 = std::min(r.yMin(), u.yMin());
            const float x1 = std::max(r.xMax(), u.xMax()), y1 = std::max(r.yMax(), u.yMax());
            r = {x0, y0, x1 - x0, y1 - y0};
        }
    const Transform* t = g.transform();
    for (int i = 0; i < t->childCount(); ++i) Grow(*t->GetChild(i)->entity(), any, r);
}

}  // namespace

WidgetLayer* ScrollView::layer() const {
    return GetComponent<WidgetLayer>();
}

Rect ScrollView::contentBounds() const {
    bool any = false;
    Rect r;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) Grow(*t->GetChild(i)->entity(), any, r);
    return any ? r : Rect{};
}

Vec2 ScrollView::ToLocal(Vec2 uiDelta) const {
    const Vec2 s = ScreenRoot::UIScale(*transform());
    // With the view at scale 0.5, a drag of 10 UI units needs 20 local units to follow the finger.
    // A zero scale yields no movement instead of a division by zero.
    return {s.x != 0 ? uiDelta.x / s.x : 0, s.y != 0 ? uiDelta.y / s.y : 0};
}

void ScrollView::Press(bool down) {
    dragging_ = down;
}

void ScrollView::Drag(Vec2 delta) {
    if (movement == Movement::Horizontal) delta.y = 0;
    if (movement == Movement::Vertical) delta.x = 0;
    MoveContent(ToLocal(delta));
    // Has to come after the move, because it corrects from where the content now lies.
    if (keepInsideLayer) RestrictWithinBounds();
}

void ScrollView::MoveContent(Vec2 localDelta) {
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        c->SetLocalPosition(c->localPosition() + Vec3{localDelta.x, localDelta.y, 0});
    }
}

void ScrollView::RestrictWithinBounds() {
    const WidgetLayer* p = layer();
    const Rect b = contentBounds();
    if (!p || (b.width <= 0 && b.height <= 0)) return;
    const Rect clip = p->uiClipRect();
    Vec2 d;
    if (movement != Movement::Vertical) {
        // With a clip from 0 to 100 and content 150 wide, content starting at 10 moves by -10 to
        // close the gap on the left, and content from -80 to 70 moves by 30 to close the one on
        // the right. Content narrower than the clip is held at the left.
        if (b.width <= clip.width || b.xMin() > clip.xMin())
            d.x = clip.xMin() - b.xMin();
        else if (b.xMax() < clip.xMax())
            d.x = clip.xMax() - b.xMax();
    }
    if (movement != Movement::Horizontal) {
        // The same with y up: the top edge is yMax, so short content is held there and the gap
        // below is only checked for taller content.
        if (b.height <= clip.height || b.yMax() < clip.yMax())
            d.y = clip.yMax() - b.yMax();
        else if (b.yMin() > clip.yMin())
            d.y = clip.yMin() - b.yMin();
    }
    if (d == Vec2{}) return;
    MoveContent(ToLocal(d));
}

void ScrollView::ScrollToStart() {
    SetDragAmount(0, 0);
}

void ScrollView::SetDragAmount(float x, float y) {
    const WidgetLayer* p = layer();
    const Rect b = contentBounds();
    if (!p || (b.width <= 0 && b.height <= 0)) return;
    const Rect clip = p->uiClipRect();
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    Vec2 d;
    if (movement != Movement::Vertical)
        d.x = clip.xMin() - x * std::max(0.0f, b.width - clip.width) - b.xMin();
    // A clip 300 high over content 500 high leaves 200 of travel, so y = 0.5 puts the content's
    // top 100 above the clip's top. Content that fits has no travel and goes to the top whatever y
    // is.
    if (movement != Movement::Horizontal)
        d.y = clip.yMax() + y * std::max(0.0f, b.height - clip.height) - b.yMax();
    MoveContent(ToLocal(d));
}

template <>
struct EnumNames<ScrollView::Movement> {
    // An unknown name gives nullopt, not a default movement.
    static std::optional<ScrollView::Movement> FromName(std::string_view s) {
        if (s == "Horizontal") return ScrollView::Movement::Horizontal;
        if (s == "Vertical") return ScrollView::Movement::Vertical;
        if (s == "Unrestricted") return ScrollView::Movement::Unrestricted;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(ScrollView, Component, DESKRAID_FIELD(movement), DESKRAID_FIELD(keepInsideLayer))

}  // namespace engine
