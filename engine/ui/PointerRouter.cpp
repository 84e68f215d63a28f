/*
 * Turns touches and mouse movement into calls on the PointerTarget components of the object under
 * the point. Enabled routers register in a shared list; the first of them reads the input once per
 * frame, while a raycast asks them all, deepest first. Each touch has a state in a shared map and
 * passes through Press, Move and Release, which deliver through Notify. The Simulate methods feed
 * the same three steps with a chosen object instead of a raycast. Enter publishes the touch in the
 * static members before handlers run, and Leave clears the pointer and its id afterwards.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// The front entry is the one that processes input, so the order matters; OnActivate appends and
// OnDeactivate removes.
std::vector<Ref<PointerRouter>> cameras;  // enabled ones, in the order they were enabled
// Keyed by touch id, with the simulated touch under its own negative id. A std::map keeps
// references to an entry valid while other entries come and go, which Press and Move rely on when
// handlers start another touch.
std::map<int, PointerRouter::TouchState> touches;
Vec2 lastMouse;
bool mouseSeen = false;

struct Hit {
    Entity* object = nullptr;
    PointerRouter* camera = nullptr;
    Vec3 world;
};

Entity* ParentObject(const Entity* g) {
    Transform* p = g->transform()->parent();
    return p ? p->entity() : nullptr;
}

bool IsInside(const Entity* g, const Entity* ancestor) {
    // The object itself counts as inside, so ignoring a dragged object covers it and all its
    // descendants.
    for (; g; g = ParentObject(g))
        if (g == ancestor) return true;
    return false;
}

// Into a list kept between calls: the keyboard focus raycasts every button every frame.
const std::vector<PointerRouter*>& CamerasByDepth() {
    static std::vector<PointerRouter*> out;
    out.clear();
    for (auto& c : cameras)
        if (c) out.push_back(c.Get());
    // Deepest first, ties in registration order; an insertion sort, as a stable sort takes a buffer.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth > out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
    return out;
}

// Nothing it calls raycasts again, so the one camera list serves.
Hit RaycastAll(Vec2 pixel, const Entity* ignore) {
    Hit hit;
    for (PointerRouter* cam : CamerasByDepth())
        if (Entity* g = cam->RaycastOwn(pixel, ignore, &hit.world)) {
            hit.object = g;
            hit.camera = cam;
            break;
        }
    return hit;
}

// Tells every enabled receiver on g; receivers that a handler disables or destroys are skipped.
template <class F>
bool Notify(Entity* g, F&& call) {
    // Accepts null, so callers can pass a missed hit or an expired reference straight in; the
    // result is then false.
    if (!g || !g->IsActiveInTree() || g->destroyed()) return false;
    // The receivers are collected as references first, because a handler may change the component
    // list that would otherwise be iterated.
    std::vector<Ref<Component>> receivers;
    for (auto& c : g->components())
        if (dynamic_cast<PointerTarget*>(c.get())) receivers.emplace_back(c.get());
    bool told = false;
    for (auto& r : receivers) {
        Component* c = r.Get();
        if (!c || c->destroyed() || !c->IsRunning()) continue;
        call(*dynamic_cast<PointerTarget*>(c));
        told = true;
    }
    return told;
}

float DragThreshold(const PointerRouter* cam) {
    return cam ? cam->dragThreshold : 8.0f;
}

float UIPerPixel(const PointerRouter* cam) {
    const ScreenRoot* r = cam ? cam->root() : ScreenRoot::instance();
    if (r) return r->unitsPerPixel();
    // With no screen root to ask, the design height is spread over the screen's height in pixels.
    return static_cast<float>(ScreenRoot::kDesignHeight) / static_cast<float>(Screen::height());
}

void Enter(PointerRouter::TouchState& t, PointerRouter* cam) {
    // Stores the address of t, so t has to outlive the delivery. A null camera leaves the previous
    // `current` in place.
    PointerRouter::currentPointer = &t;
    PointerRouter::currentPointerId = t.id;
    PointerRouter::lastPointerPosition = t.position;
    if (cam) PointerRouter::current = cam;
}

void Leave() {
    PointerRouter::currentPointer = nullptr;
    PointerRouter::currentPointerId = -1;
}

// Keeps the touch being delivered (if any) across a simulation started from inside a handler.
struct OuterTouch {
    PointerRouter::TouchState* touch = PointerRouter::currentPointer;
    int id = PointerRouter::currentPointerId;
    // Runs after the Leave() in the function body, so an outer delivery gets its touch back;
    // outside any delivery this restores null and -1.
    ~OuterTouch() {
        PointerRouter::currentPointer = touch;
        PointerRouter::currentPointerId = id;
    }
};

bool Press(PointerRouter::TouchState& t, const Hit& hit, PointerRouter* cam) {
    // Over empty space these become null; the touch is still tracked, but its moves reach nobody.
    t.pressed = t.dragged = t.current = hit.object;
    Enter(t, hit.camera ? hit.camera : cam);
    if (!hit.object) return false;
    PointerRouter::lastWorldPosition = hit.world;
    return Notify(hit.object, [](PointerTarget& r) { r.OnPress(true); });
}

void Move(PointerRouter::TouchState& t, Vec2 pixel, PointerRouter* cam) {
    const Vec2 delta = (pixel - t.position) * UIPerPixel(cam);
    if (delta == Vec2{}) return;
    t.position = pixel;
    t.delta = delta;
    t.totalDelta += delta;
    Enter(t, cam);
    if (!t.pressed) return;
    if (!t.dragStarted) {
        // Measures the net displacement, not the length of the path. With a threshold of 8, two
        // moves of 5 to the right give 5, then 10: the second starts the drag and OnDrag receives
        // 10. Wiggling back and forth near the start does not.
        if (t.totalDelta.magnitude() <= DragThreshold(cam)) return;
        t.dragStarted = true;
        Notify(t.dragged.Get(), [](PointerTarget& r) { r.OnDragStart(); });
        // The first drag carries the movement made before the threshold, so a dragged item stays under
        // the finger.
        const Vec2 total = t.totalDelta;
        // Reads t.dragged again, since an OnDragStart handler may have replaced it with another
        // object.
        Notify(t.dragged.Get(), [total](PointerTarget& r) { r.OnDrag(total); });
        return;
    }
    Notify(t.dragged.Get(), [delta](PointerTarget& r) { r.OnDrag(delta); });
}

// `hit` is what lies under the end point (the dragged object looked through).
bool Release(PointerRouter::TouchState& t, const Hit& hit, bool canClick, PointerRouter* cam) {
    // Callers hand over a copy already erased from the map, so FindTouch returns null for this
    // touch while its release events run, and a handler that resets the touches does not pull the
    // state away.
    Enter(t, hit.camera ? hit.camera : cam);
    t.current = hit.object;
    PointerRouter::hovered = hit.object;
    if (hit.object) PointerRouter::lastWorldPosition = hit.world;
    bool told = false;
    // Notify stands left of the || so that it runs even when told is already true; swapped, later
    // receivers would be skipped.
    if (t.dragStarted) told = Notify(t.dragged.Get(), [](PointerTarget& r) { r.OnDragEnd(); }) || told;
    told = Notify(t.pressed.Get(), [](PointerTarget& r) { r.OnPress(false); }) || told;
    // The check on t.pressed keeps a press and release over empty space, null on both sides, from
    // counting as a click.
    if (canClick && !t.dragStarted && t.pressed && hit.object == t.pressed.Get()) {
        told = Notify(hit.object, [](PointerTarget& r) { r.OnClick(); }) || told;
    } else if (canClick && t.dragStarted && hit.object) {
        // Climbs from the object hit to the nearest one with a running receiver; without any, the
        // drop is not delivered.
        Entity* surface = hit.object;
        while (surface && !HasPointerTargets(surface)) surface = ParentObject(surface);
        Entity* dragged = t.dragged.Get();
        if (surface) told = Notify(surface, [dragged](PointerTarget& r) { r.OnDrop(dragged); }) || told;
    }
    return told;
}

// Where a simulated touch stands on screen for an object: its widget's centre, else its position.
Vec2 ScreenPointOf(Entity* g) {
    Vec3 world = g->transform()->position();
    if (auto* w = g->GetComponent<Widget>()) world = w->worldCenter();
    // The main camera gives real screen pixels; without one the root's own conversion is used, and
    // without a root the world x and y stand in.
    if (PointerRouter* cam = PointerRouter::Main()) return cam->WorldToScreen(world);
    if (auto* r = g->GetComponentInParent<ScreenRoot>()) return r->UIToScreen(r->WorldToUI(world));
    return {world.x, world.y};
}

Hit ForcedHit(Entity* g) {
    Hit h;
    h.object = g;
    h.camera = PointerRouter::Main();
    if (g) {
        auto* w = g->GetComponent<Widget>();
        h.world = w ? w->worldCenter() : g->transform()->position();
    }
    return h;
}

}  // namespace

bool HasPointerTargets(const Entity* g) {
    // Uses the same conditions on a component as Notify, so a drop does not stop at an object
    // whose receivers would all be skipped.
    for (auto& c : g->components())
        if (dynamic_cast<PointerTarget*>(c.get()) && !c->destroyed() && c->IsRunning()) return true;
    return false;
}

ScreenRoot* PointerRouter::root() const {
    return entity()->GetComponentInParent<ScreenRoot>();
}

PointerRouter* PointerRouter::Main() {
    // Expired references are dropped first, so the front entry is a live camera whenever the list
    // is not empty.
    std::erase_if(cameras, [](const Ref<PointerRouter>& c) { return !c; });
    return cameras.empty() ? nullptr : cameras.front().Get();
}

const PointerRouter::TouchState* PointerRouter::FindTouch(int touchId) {
    auto it = touches.find(touchId);
    return it == touches.end() ? nullptr : &it->second;
}

Entity* PointerRouter::Raycast(Vec2 pixel, const Entity* ignore) {
    return RaycastAll(pixel, ignore).object;
}

Entity* PointerRouter::RaycastOwn(Vec2 pixel, const Entity* ignore, Vec3* worldHit) const {
    const ScreenRoot* r = root();
    if (!r || !IsRunning()) return nullptr;
    const Vec2 ui = r->WorldToUI(ScreenToWorld(pixel));
    const std::vector<Widget*>& widgets = r->WidgetsInDrawOrder();
    // Walks the draw order backwards, so the widget drawn last, which is in front, is tested
    // first.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        if (!w->raycastTarget || !w->uiRect().Contains(ui) || !w->IsInsideClip(ui)) continue;
        if (ignore && IsInside(w->entity(), ignore)) continue;
        if (worldHit) {
            // The hit point takes x and y from the pointer but its depth from the widget, measured
            // in the root's local space.
            const Vec3 local = r->transform()->InverseTransformPoint(w->transform()->position());
            *worldHit = r->UIToWorld(ui, local.z);
        }
        return w->entity();
    }
    return nullptr;
}

Vec2 PointerRouter::WorldToScreen(const Vec3& world) const {
    // World units per pixel. With orthographicSize 1 and a height of 1000 this is 0.002, so a
    // point 0.5 units right of the camera lands 250 pixels right of the screen's centre. Distance
    // along the viewing direction has no effect.
    const float k = 2 * orthographicSize / static_cast<float>(Screen::height());
    const Transform* t = transform();
    const Vec3 d = world - t->position();
    return {Vec3::Dot(d, t->right()) / k + Screen::width() * 0.5f,
            Vec3::Dot(d, t->up()) / k + Screen::height() * 0.5f};
}

Vec3 PointerRouter::ScreenToWorld(Vec2 pixel) const {
    // The inverse of WorldToScreen for points on the camera's plane: with the same numbers, 250
    // pixels right of the centre becomes 0.5 units along the camera's right axis.
    const float k = 2 * orthographicSize / static_cast<float>(Screen::height());
    const Transform* t = transform();
    return t->position() + t->right() * ((pixel.x - Screen::width() * 0.5f) * k) +
           t->up() * ((pixel.y - Screen::height() * 0.5f) * k);
}

PointerRouter::Ray PointerRouter::ScreenRay(Vec2 pixel) const {
    // In an orthographic view the rays are parallel: the pixel shifts the origin, and the
    // direction stays the same.
    return {ScreenToWorld(pixel), transform()->forward().normalized()};
}

bool PointerRouter::IntersectPlane(const Ray& ray, const Vec3& point, const Vec3& normal, Vec3& hit) {
    // Flipping the normal changes the sign of both dot products and so leaves t the same. From z =
    // -10 looking along +z at the plane z = 0, t is 10.
    const float denom = Vec3::Dot(normal, ray.direction);
    if (std::abs(denom) < 1e-6f) return false;
    const float t = Vec3::Dot(point - ray.origin, normal) / denom;
    // An origin lying on the plane may give a tiny negative t through rounding; it is accepted and
    // clamped to 0. On failure, hit is left unchanged.
    if (t < -1e-4f) return false;
    hit = ray.GetPoint(std::max(t, 0.0f));
    return true;
}

bool PointerRouter::SimulatePress(Entity* target, bool pressed) {
    OuterTouch outer;
    if (!target || target->destroyed() || !target->IsActiveInTree()) return false;
    PointerRouter* cam = PointerRouter::Main();
    const Vec2 at = ScreenPointOf(target);
    bool told = false;
    if (pressed) {
        // A simulated press that was not released is cancelled first, without a click, so its
        // object is not left pressed.
        if (auto it = touches.find(kSimulatedTouchId); it != touches.end()) {
            TouchState stale = it->second;
            touches.erase(it);
            Release(stale, ForcedHit(stale.current.Get()), false, cam);
        }
        TouchState& t = touches[kSimulatedTouchId];
        t.id = kSimulatedTouchId;
        t.position = t.pressPosition = at;
        told = Press(t, ForcedHit(target), cam);
    } else {
        TouchState t;
        if (auto it = touches.find(kSimulatedTouchId); it != touches.end()) {
            t = it->second;
            touches.erase(it);
        } else {
            // A release without a press of ours: the target is told it was let go.
            t.id = kSimulatedTouchId;
            // With the target set as pressed, Release can send it OnClick as well as
            // OnPress(false).
            t.pressed = t.dragged = target;
        }
        t.position = at;
        told = Release(t, ForcedHit(target), true, cam);
    }
    Leave();
    return told;
}

bool PointerRouter::SimulateClick(Entity* target) {
    OuterTouch outer;
    if (!target || target->destroyed() || !target->IsActiveInTree()) return false;
    const bool down = SimulatePress(target, true);
    // The press handlers may have hidden the target; the release still goes to what was pressed.
    const bool up = target->IsActiveInTree() ? SimulatePress(target, false) : false;
    if (!target->IsActiveInTree()) {
        if (auto it = touches.find(kSimulatedTouchId); it != touches.end()) {
            TouchState t = it->second;
            touches.erase(it);
            Release(t, Hit{}, false, PointerRouter::Main());
            Leave();
        }
    }
    return down || up;
}

bool PointerRouter::SimulateDrag(Entity* item, Entity* onto) {
    OuterTouch outer;
    if (!item || item->destroyed() || !item->IsActiveInTree()) return false;
    PointerRouter* cam = PointerRouter::Main();
    const Vec2 from = ScreenPointOf(item);
    // Without a destination the drag goes 100 pixels along both axes.
    Vec2 to = onto ? ScreenPointOf(onto) : from + Vec2{100, 100};
    // Move ignores a zero movement, and the direction below needs some length, so coinciding
    // points are pushed one pixel apart.
    if (Vec2::Distance(from, to) < 1) to = to + Vec2{0, 1};
    if (auto it = touches.find(kSimulatedTouchId); it != touches.end()) {
        TouchState stale = it->second;
        touches.erase(it);
        Release(stale, Hit{}, false, cam);
    }
    TouchState& t = touches[kSimulatedTouchId];
    t.id = kSimulatedTouchId;
    t.position = t.pressPosition = from;
    bool told = Press(t, ForcedHit(item), cam);
    // Past any threshold in one step, like a quick flick of the finger.
    const float threshold = DragThreshold(cam);
    // A short drag first overshoots to pass the threshold, then moves to its real end. With
    // threshold 8, 0.5 units per pixel and a distance of 10 pixels (5 units), the first step goes
    // 18 pixels (9 units) and the second returns 4 units, which leaves a total of 5.
    if ((to - from).magnitude() * UIPerPixel(cam) <= threshold) {
        const Vec2 dir = (to - from) / std::max(1e-3f, (to - from).magnitude());
        Move(t, from + dir * ((threshold + 1) / UIPerPixel(cam)), cam);
    }
    Move(t, to, cam);
    TouchState ended = touches[kSimulatedTouchId];
    touches.erase(kSimulatedTouchId);
    Hit hit;
    // A destination that was hidden or destroyed during the drag leaves the hit empty, so there is
    // no drop. With no destination, a raycast finds what lies under the end point.
    if (onto && onto->IsActiveInTree() && !onto->destroyed()) {
        hit = ForcedHit(onto);
    } else if (!onto) {
        hit = RaycastAll(to, ended.dragged.Get());
    }
    told = Release(ended, hit, true, cam) || told;
    Leave();
    return told;
}

void PointerRouter::ResetState() {
    // The touches are dropped without any release events.
    touches.clear();
    mouseSeen = false;
    currentPointer = nullptr;
    currentPointerId = -1;
    hovered = nullptr;
}

void PointerRouter::OnActivate() {
    // Removing itself first keeps one entry per camera and puts a camera that is enabled again at
    // the end.
    std::erase_if(cameras, [this](const Ref<PointerRouter>& c) { return !c || c.Get() == this; });
    cameras.emplace_back(this);
}

void PointerRouter::OnDeactivate() {
    std::erase_if(cameras, [this](const Ref<PointerRouter>& c) { return !c || c.Get() == this; });
    // Nothing is listening any more: forget every touch so a new UI starts clean.
    if (cameras.empty()) ResetState();
}

void PointerRouter::Update() {
    // One camera handles the input for all, so a touch is not delivered once per enabled camera;
    // the raycast still covers the others.
    if (Main() == this) ProcessTouches();
}

void PointerRouter::UpdateHover() {
    const Vec2 mouse = Input::mousePosition();
    // A mouse that never moved says nothing about where the player looks, so hover waits for a move.
    if (!mouseSeen) {
        mouseSeen = true;
        lastMouse = mouse;
        return;
    }
    if (mouse == lastMouse) return;
    lastMouse = mouse;
    // While the mouse holds a press, hover stays with what it pressed.
    if (touches.count(0)) return;
    Entity* now = Raycast(mouse);
    Entity* before = hovered.Get();
    if (now == before) return;
    // Stored before the calls, so handlers of both events already see the new object in `hovered`.
    hovered = now;
    Notify(before, [](PointerTarget& r) { r.OnHover(false); });
    Notify(now, [](PointerTarget& r) { r.OnHover(true); });
}

void PointerRouter::ProcessTouches() {
    UpdateHover();

    // A touch that vanished without ending (input reset) is cancelled. The simulated touch is not Input's.
    for (auto it = touches.begin(); it != touches.end();) {
        bool present = it->first == kSimulatedTouchId;
        for (int i = 0; i < Input::TouchCount() && !present; ++i)
            present = Input::TouchAt(i).fingerId == it->first;
        if (present) {
            ++it;
            continue;
        }
        TouchState t = it->second;
        // Erased before Release sends its events; erase returns the next entry, which keeps the
        // loop going.
        it = touches.erase(it);
        Release(t, Hit{}, false, this);
    }

    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::TouchAt(i);
        auto it = touches.find(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // An id that begins again while its old touch is still held had its end missed, so the
            // old touch is cancelled before the new one starts.
            if (it != touches.end()) {
                TouchState stale = it->second;
                touches.erase(it);
                Release(stale, Hit{}, false, this);
            }
            TouchState& t = touches[touch.fingerId];
            t.id = touch.fingerId;
            t.position = t.pressPosition = touch.position;
            Hit hit = RaycastAll(touch.position, nullptr);
            // A press on empty space leaves the last hovered object as it was.
            if (hit.object) hovered = hit.object;
            Press(t, hit, this);
            continue;
        }
        if (it == touches.end()) continue;  // began before any UI camera listened
        // Also runs for the final phase, so the last stretch of movement counts towards the drag
        // and t.position is current for the raycast below.
        Move(it->second, touch.position, this);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            TouchState ended = it->second;
            touches.erase(it);
            const bool ok = touch.phase == TouchPhase::Ended;
            // After a drag the dragged object is looked through to find what lies beneath it.
            // Without a drag nothing is ignored, since a click needs the pressed object itself to
            // be hit. A cancelled touch gets an empty hit.
            Hit hit =
                ok ? RaycastAll(ended.position, ended.dragStarted ? ended.dragged.Get() : nullptr) : Hit{};
            Release(ended, hit, ok, this);
        }
    }
    Leave();
}

DESKRAID_COMPONENT(PointerRouter, Component, DESKRAID_FIELD(depth), DESKRAID_FIELD(dragThreshold),
                   DESKRAID_FIELD(orthographicSize))

}  // namespace engine
