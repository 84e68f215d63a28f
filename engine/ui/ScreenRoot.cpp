/*
 * Keeps a UI tree scaled to a fixed height in units, converts between pixels, UI units and world
 * points, and works out the drawing order of the tree's widgets. The conversions to and from
 * pixels rest on unitsPerPixel, while those to and from the world go through the root's transform,
 * so they hold only while ApplyScale has been run for the current manualHeight. Activation and
 * deactivation maintain the shared list that instance reads. The drawing order is cached in
 * mutable members and rebuilt when a fresh walk of the tree differs from the last.
 */
#include "engine/ui/ScreenRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Screen.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/UiRole.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

namespace {

using Entry = ScreenRoot::OrderEntry;

// `stack` comes from the outermost layer that sets one, `panelDepth` from the nearest layer.
void Collect(const Entity& g, int stack, int panelDepth, std::vector<Entry>& out) {
    if (!g.IsActiveInTree() || g.destroyed()) return;
    // Layers are looked at before widgets, so a widget on the layer's own object already gets that
    // layer's depth and stack.
    for (auto& c : g.components())
        if (auto* p = AsLayer(*c); p && p->enabled() && !p->destroyed()) {
            panelDepth = p->depth;
            // Zero means no stack is set yet, so the first non-zero one from the top wins: nested
            // layers with 0, 5 and 9 give 5.
            if (stack == 0) stack = p->stack;
            break;
        }
    for (auto& c : g.components())
        if (auto* w = AsWidget(*c); w && w->enabled() && !w->destroyed())
            out.push_back({w, stack, panelDepth, w->depth});
    const Transform* t = g.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->entity(), stack, panelDepth, out);
}

}  // namespace

ScreenRoot* ScreenRoot::instance() {
    // Refs that have gone null are dropped first, so the front entry is a live root. This changes
    // `list`, so don't call it while iterating over that.
    std::erase_if(list, [](const Ref<ScreenRoot>& r) { return !r; });
    return list.empty() ? nullptr : list.front().Get();
}

float ScreenRoot::unitsPerPixel() const {
    return static_cast<float>(std::max(1, manualHeight)) / static_cast<float>(Screen::height());
}

Vec2 ScreenRoot::sizeInUnits() const {
    return {static_cast<float>(Screen::width()) * unitsPerPixel(),
            static_cast<float>(std::max(1, manualHeight))};
}

float ScreenRoot::worldScale() const {
    return 2.0f / static_cast<float>(std::max(1, manualHeight));
}

// On a 1920 x 1080 screen with manualHeight 720, the top right pixel corner (1920, 1080) is (960,
// 540) from the centre and, at 2/3 unit per pixel, becomes (640, 360).
Vec2 ScreenRoot::ScreenToUI(Vec2 pixel) const {
    Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    return (pixel - centre) * unitsPerPixel();
}

Vec2 ScreenRoot::UIToScreen(Vec2 ui) const {
    Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    return centre + ui / unitsPerPixel();
}

Vec2 ScreenRoot::WorldToUI(const Vec3& world) const {
    Vec3 local = transform()->InverseTransformPoint(world);
    return {local.x, local.y};
}

Vec3 ScreenRoot::UIToWorld(Vec2 ui, float localZ) const {
    return transform()->TransformPoint({ui.x, ui.y, localZ});
}

Vec2 ScreenRoot::UIPosition(const Transform& t) {
    const ScreenRoot* root = t.entity()->GetComponentInParent<ScreenRoot>();
    Vec3 p = t.position();
    return root ? root->WorldToUI(p) : Vec2{p.x, p.y};
}

Vec2 ScreenRoot::UIScale(const Transform& t) {
    Vec3 s = t.worldScale();
    if (const ScreenRoot* root = t.entity()->GetComponentInParent<ScreenRoot>()) {
        Vec3 r = root->transform()->worldScale();
        // Dividing by the root's scale cancels ApplyScale; a root axis scaled to zero gives 0
        // instead of a division by zero.
        s.x = r.x != 0 ? s.x / r.x : 0;
        s.y = r.y != 0 ? s.y / r.y : 0;
    }
    return {std::abs(s.x), std::abs(s.y)};
}

const std::vector<Widget*>& ScreenRoot::WidgetsInDrawOrder() const {
    walked_.clear();
    Collect(*entity(), 0, 0, walked_);
    // Entries compare by widget pointer, stack and both depths in walk order, so a reparented or
    // reordered widget also shows up as a difference.
    if (walked_ == lastWalk_ && order_.size() == walked_.size()) return order_;
    lastWalk_ = walked_;
    sorted_ = walked_;
    // Insertion order breaks ties: later in the hierarchy is drawn on top.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        if (a.stack != b.stack) return a.stack < b.stack;
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        return a.depth < b.depth;
    });
    order_.clear();
    for (auto& e : sorted_) order_.push_back(e.widget);
    return order_;
}

void ScreenRoot::ApplyScale() {
    const float s = worldScale();
    transform()->SetLocalScale({s, s, s});
}

void ScreenRoot::OnCreate() {
    ApplyScale();
}

void ScreenRoot::OnActivate() {
    // Removing itself first keeps the root from being listed twice, and puts a root that is
    // enabled again at the end.
    std::erase_if(list, [this](const Ref<ScreenRoot>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
    ApplyScale();
}

void ScreenRoot::OnDeactivate() {
    std::erase_if(list, [this](const Ref<ScreenRoot>& r) { return !r || r.Get() == this; });
}

void ScreenRoot::Update() {
    // Repeated each update so that a change of manualHeight reaches the transform.
    ApplyScale();
}

DESKRAID_COMPONENT(ScreenRoot, Component, DESKRAID_FIELD(manualWidth), DESKRAID_FIELD(manualHeight))

}  // namespace engine
