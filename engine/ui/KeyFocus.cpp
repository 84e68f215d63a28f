#include "engine/ui/KeyFocus.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/NavKeys.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Draggable.h"
#include "engine/ui/DropZone.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRole.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

namespace {

constexpr float kThickness = 4;  // UI units
constexpr int kFrameDepth = 30000;
const Color kFrameColor{1.0f, 0.82f, 0.2f, 1};
const Color kHeldColor{0.35f, 0.85f, 1.0f, 1};  // the item picked up, waiting for where it goes

struct State {
    Ref<Entity> root;
    Ref<Entity> focus;
    Ref<Entity> frame;
    Ref<Entity> held;  // a draggable item picked up by a press, dropped by the next one
    Ref<Entity> heldFrame;
    double rootSince = 0;
    bool shown = false;
    bool paused = false;
    int64_t resumeFrame = 0;
};
State s;

struct Candidate {
    Entity* entity;
    Vec2 centre;            // UI units
    Vec2 pixel;             // the centre on screen, where the pointer's raycast must reach it
    int8_t reachable = -1;  // unknown until asked: a steady frame asks only for the focus
};

Widget* WidgetOf(Entity& e) {
    for (auto& c : e.components())
        if (auto* w = AsWidget(*c); w && w->enabled() && w->raycastTarget) return w;
    return nullptr;
}

bool Liftable(Entity& e) {
    auto* d = e.GetComponent<Draggable>();
    return d && d->enabled() && d->interactable;
}

bool DropTarget(Entity& e) {
    auto* z = e.GetComponent<DropZone>();
    return z && z->IsRunning();
}

bool Pressable(Entity& e) {
    if (auto* b = e.GetComponent<Button>()) return b->enabled() && b->clickable;
    if (auto* t = e.GetComponent<Toggle>()) return t->enabled();
    // What a finger drags, a press picks up; while it is held, the places it can go take the focus too.
    return Liftable(e) || (s.held && DropTarget(e));
}

bool Reachable(Candidate& c) {
    if (c.reachable < 0) {
        c.reachable = 0;
        for (Entity* hit = PointerRouter::Raycast(c.pixel); hit;) {
            if (hit == c.entity) {
                c.reachable = 1;
                break;
            }
            Transform* p = hit->transform()->parent();
            hit = p ? p->entity() : nullptr;
        }
    }
    return c.reachable > 0;
}

// Settles every candidate's reach before the focus changes anything this frame.
void ReachAll(std::vector<Candidate>& list) {
    for (Candidate& c : list) Reachable(c);
}

// The pressable widgets on and below `e`, whether the pointer could reach them or not (asked later,
// one raycast each, only for the candidates a frame looks at).
void Collect(Entity& e, std::vector<Candidate>& out) {
    if (!e.IsActiveInTree() || e.destroyed()) return;
    if (Pressable(e)) {
        if (Widget* w = WidgetOf(e)) {
            const ScreenRoot* root = w->root();
            const Vec2 centre = w->uiRect().center();
            if (root) out.push_back({&e, centre, root->UIToScreen(centre)});
        }
    }
    Transform* t = e.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->entity(), out);
}

const Candidate* Find(std::vector<Candidate>& list, const Entity* e) {
    for (Candidate& c : list)
        if (c.entity == e) return Reachable(c) ? &c : nullptr;
    return nullptr;
}

// Reading order: the highest first, then the leftmost.
const Candidate* First(const std::vector<Candidate>& list) {
    const Candidate* best = nullptr;
    for (const Candidate& c : list)
        if (c.reachable > 0 && (!best || c.centre.y > best->centre.y + 1 ||
                                (std::abs(c.centre.y - best->centre.y) <= 1 && c.centre.x < best->centre.x)))
            best = &c;
    return best;
}

// The nearest candidate ahead in `dir`, a step aside counting double, so a button straight below wins
// over a nearer one off to the side.
const Candidate* Next(const std::vector<Candidate>& list, const Candidate& from, Vec2 dir) {
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : list) {
        if (c.entity == from.entity || c.reachable <= 0) continue;
        const Vec2 d = c.centre - from.centre;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead < 1) continue;
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        const float score = ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    return best;
}

void Hover(Entity* e, bool on) {
    if (!e || e->destroyed()) return;
    if (auto* b = e->GetComponent<Button>()) b->OnHover(on);
}

Sprite* Bar(Entity& frame, int i, Color colour) {
    Transform* t = frame.transform();
    if (i < t->childCount()) return t->GetChild(i)->entity()->GetComponent<Sprite>();
    Entity* bar = Entity::Create("Bar", t);
    auto* sprite = bar->AddComponent<Sprite>();
    sprite->atlas = "UI";
    sprite->spriteName = "white";
    sprite->color = colour;
    sprite->depth = kFrameDepth;
    return sprite;
}

void HideFrame(Ref<Entity>& which) {
    if (Entity* f = which.Get(); f && f->IsActiveSelf()) f->SetActive(false);
}
void HideFrame() {
    HideFrame(s.frame);
}

void Drop() {
    s.held = nullptr;
    HideFrame(s.heldFrame);
}

// Four bars around the focused widget, under its own layer so they are drawn (and clipped) with it.
void PlaceFrame(Entity& target, Ref<Entity>& which = s.frame, Color colour = kFrameColor,
                const char* name = "KeyFocusFrame") {
    Widget* w = WidgetOf(target);
    if (!w) return HideFrame(which);
    WidgetLayer* layer = w->layer();
    Transform* parent = layer ? layer->transform() : target.transform()->parent();
    if (!parent) return HideFrame(which);
    Entity* frame = which.Get();
    if (!frame || frame->destroyed()) {
        frame = Entity::Create(name, parent);
        which = frame;
    }
    if (frame->transform()->parent() != parent) frame->transform()->SetParent(parent, false);
    frame->SetActive(true);
    const Vec2 scale = ScreenRoot::UIScale(*parent);
    const Rect r = w->uiRect();
    const float sx = scale.x > 0 ? scale.x : 1, sy = scale.y > 0 ? scale.y : 1;
    const float hw = r.width / sx / 2 + kThickness, hh = r.height / sy / 2 + kThickness;
    frame->transform()->SetPosition(w->worldCenter());
    frame->transform()->SetLocalScale({1, 1, 1});
    const struct {
        Vec2 at;
        float w, h;
    } bars[] = {{{0, hh}, 2 * hw + kThickness, kThickness},
                {{0, -hh}, 2 * hw + kThickness, kThickness},
                {{-hw, 0}, kThickness, 2 * hh},
                {{hw, 0}, kThickness, 2 * hh}};
    for (int i = 0; i < 4; ++i) {
        Sprite* bar = Bar(*frame, i, colour);
        bar->transform()->SetLocalPosition({bars[i].at.x, bars[i].at.y, 0});
        bar->width = static_cast<int>(std::lround(bars[i].w));
        bar->height = static_cast<int>(std::lround(bars[i].h));
    }
}

void SetFocus(Entity* e) {
    if (s.focus.Get() == e) return;
    Hover(s.focus.Get(), false);
    s.focus = e;
}

}  // namespace

void KeyFocus::Step(Entity* root) {
    if (root && (root->destroyed() || !root->IsActiveInTree())) root = nullptr;
    if (root != s.root.Get()) {
        Hover(s.focus.Get(), false);
        s.root = root;
        s.focus = nullptr;
        s.rootSince = Time::realTimePrecise();
        Drop();
    }
    if (!root) {
        s.shown = false;
        return HideFrame();
    }
    if (Entity* held = s.held.Get(); s.held && (!held || held->destroyed() || !held->IsActiveInTree()))
        Drop();
    // Kept between frames so a steady frame allocates nothing; nothing below steps the focus again.
    static std::vector<Candidate> list;
    list.clear();
    Collect(*root, list);
    const Candidate* current = Find(list, s.focus.Get());
    if (!current) {
        ReachAll(list);
        current = First(list);
        SetFocus(current ? current->entity : nullptr);
    }
    const bool wasShown = s.shown;
    s.shown = Input::lastUsed() != InputKind::Pointer && current;
    if (!s.shown) {
        Hover(s.focus.Get(), false);
        Drop();  // a touch takes over: what it drags is its own
        return HideFrame();
    }
    if (s.paused || Time::frameCount() < s.resumeFrame) {
        PlaceFrame(*current->entity);
        return;
    }
    const Vec2 dir = NavKeys::MovePressed();
    if (wasShown && (dir.x != 0 || dir.y != 0)) {
        ReachAll(list);
        if (const Candidate* next = Next(list, *current, dir)) {
            SetFocus(next->entity);
            current = next;
        }
    }
    Entity* target = current->entity;
    Hover(target, true);
    PlaceFrame(*target);
    if (Entity* held = s.held.Get()) PlaceFrame(*held, s.heldFrame, kHeldColor, "KeyFocusHeld");
    if (NavKeys::SubmitPressed() && Time::realTimePrecise() - s.rootSince >= kSettle) {
        Ref<Entity> pressed(target);
        if (Entity* held = s.held.Get()) {
            // The second press puts it where the focus is, as a finger letting go there would; on
            // itself or on anything that takes no drop, it goes back.
            Drop();
            if (target != held && DropTarget(*target)) PointerRouter::SimulateDrag(held, target);
        } else if (Liftable(*target) && !target->GetComponent<Button>() && !target->GetComponent<Toggle>()) {
            s.held = target;
            PlaceFrame(*target, s.heldFrame, kHeldColor, "KeyFocusHeld");
        } else {
            PointerRouter::SimulateClick(target);
        }
        // The press may have closed the window or hidden the button; the next frame finds a new focus.
        if (!pressed || !pressed->IsActiveInTree()) HideFrame();
    }
}

Entity* KeyFocus::focused() {
    return s.focus.Get();
}
bool KeyFocus::shown() {
    return s.shown;
}

void KeyFocus::SetPaused(bool paused) {
    if (s.paused && !paused) s.resumeFrame = Time::frameCount() + 1;
    s.paused = paused;
}

Entity* KeyFocus::held() {
    return s.held.Get();
}

void KeyFocus::Reset() {
    if (Entity* f = s.frame.Get(); f && !f->destroyed()) Destroy(f);
    if (Entity* f = s.heldFrame.Get(); f && !f->destroyed()) Destroy(f);
    s = State{};
}

}  // namespace engine
