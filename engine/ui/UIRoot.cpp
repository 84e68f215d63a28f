/*
 * Keeps the root's scale tied to manualHeight, converts between screen pixels, world points and UI
 * units, and lists the tree's widgets in drawing order. Enabling and disabling maintain the shared
 * list that instance() reads. The conversions through the world use the root's transform, so they
 * rely on ApplyScale having run, while the screen ones need only the screen size and manualHeight.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Screen.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

struct Entry {
    UIWidget* widget;
    int panelDepth;
};

// Walks parents before children and siblings in order; the stable sort in WidgetsInDrawOrder
// relies on this to break ties. An inactive or destroyed object cuts off its whole subtree.
void Collect(const GameObject& g, int panelDepth, std::vector<Entry>& out) {
    if (!g.activeInHierarchy() || g.destroyed()) return;
    for (auto& c : g.components())
        if (auto* p = dynamic_cast<UIPanel*>(c.get()); p && p->enabled() && !p->destroyed()) {
            // A nested panel's depth replaces the outer one and is not added to it. As the
            // parameter is a copy, the change reaches this object's widgets and descendants but
            // not its siblings.
            panelDepth = p->depth;
            break;
        }
    for (auto& c : g.components())
        if (auto* w = dynamic_cast<UIWidget*>(c.get()); w && w->enabled() && !w->destroyed())
            out.push_back({w, panelDepth});
    const Transform* t = g.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), panelDepth, out);
}

}  // namespace

UIRoot* UIRoot::instance() {
    // References to roots that are gone test false and are dropped first, so the front entry is a
    // live root.
    std::erase_if(list, [](const Ref<UIRoot>& r) { return !r; });
    return list.empty() ? nullptr : list.front().Get();
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(std::max(1, manualHeight)) / static_cast<float>(Screen::height());
}

Vec2 UIRoot::activeSize() const {
    return {static_cast<float>(Screen::width()) * pixelSizeAdjustment(),
            static_cast<float>(std::max(1, manualHeight))};
}

float UIRoot::worldScale() const {
    return 2.0f / static_cast<float>(std::max(1, manualHeight));
}

Vec2 UIRoot::ScreenToUI(Vec2 pixel) const {
    Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // On a 1920 x 1080 screen with manualHeight 720 the factor is 2/3, so the top-right pixel
    // position (1920, 1080) becomes (640, 360).
    return (pixel - centre) * pixelSizeAdjustment();
}

Vec2 UIRoot::UIToScreen(Vec2 ui) const {
    Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    return centre + ui / pixelSizeAdjustment();
}

Vec2 UIRoot::WorldToUI(const Vec3& world) const {
    Vec3 local = transform()->InverseTransformPoint(world);
    return {local.x, local.y};
}

Vec3 UIRoot::UIToWorld(Vec2 ui, float localZ) const {
    return transform()->TransformPoint({ui.x, ui.y, localZ});
}

Vec2 UIRoot::UIPosition(const Transform& t) {
    const UIRoot* root = t.gameObject()->GetComponentInParent<UIRoot>();
    Vec3 p = t.position();
    return root ? root->WorldToUI(p) : Vec2{p.x, p.y};
}

Vec2 UIRoot::UIScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    if (const UIRoot* root = t.gameObject()->GetComponentInParent<UIRoot>()) {
        Vec3 r = root->transform()->lossyScale();
        // A root flattened to zero on an axis gives scale 0 there instead of a division by zero.
        s.x = r.x != 0 ? s.x / r.x : 0;
        s.y = r.y != 0 ? s.y / r.y : 0;
    }
    // Mirrored transforms have negative scale; sizes computed from this must stay positive.
    return {std::abs(s.x), std::abs(s.y)};
}

std::vector<UIWidget*> UIRoot::WidgetsInDrawOrder() const {
    std::vector<Entry> entries;
    Collect(*gameObject(), 0, entries);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        return a.widget->depth < b.widget->depth;
    });
    std::vector<UIWidget*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.widget);
    return out;
}

void UIRoot::ApplyScale() {
    const float s = worldScale();
    transform()->SetLocalScale({s, s, s});
}

void UIRoot::Awake() {
    ApplyScale();
}

void UIRoot::OnEnable() {
    // Removing any earlier entry first means a root is listed once, and enabling it again moves it
    // to the back.
    std::erase_if(list, [this](const Ref<UIRoot>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
    ApplyScale();
}

void UIRoot::OnDisable() {
    std::erase_if(list, [this](const Ref<UIRoot>& r) { return !r || r.Get() == this; });
}

void UIRoot::Update() {
    // Repeated each frame so that a manualHeight changed while running takes effect; it also
    // overwrites any other scale set on the root.
    ApplyScale();
}

DESKRAID_COMPONENT(UIRoot, Component, DESKRAID_FIELD(manualWidth), DESKRAID_FIELD(manualHeight))

}  // namespace engine
