/*
 * Turns mouse and touch input, or simulated gestures, into press, drag, click, drop and hover
 * calls on UIEventReceiver components. Each gesture is a TouchState that Press starts, Move
 * advances and Release finishes, with Enter publishing it in the static current fields for
 * handlers to read. The main camera alone processes input, while raycasts ask all enabled cameras
 * by depth. Touch records are taken out of the shared map before Release, so its handlers no
 * longer find the finished touch there.
 */
#include "engine/ui/UICamera.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

std::vector<Ref<UICamera>> cameras;  // enabled ones, in the order they were enabled
// Keyed by finger id, plus one key for the simulated touch. currentTouch may point at an entry
// here; a std::map keeps that address valid while other entries come and go.
std::map<int, UICamera::TouchState> touches;
Vec2 lastMouse;
bool mouseSeen = false;

struct Hit {
    GameObject* object = nullptr;
    UICamera* camera = nullptr;
    Vec3 world;
};

GameObject* ParentObject(const GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// An object counts as inside itself, so ignoring a dragged object also ignores its children.
bool IsInside(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = ParentObject(g))
        if (g == ancestor) return true;
    return false;
}

std::vector<UICamera*> CamerasByDepth() {
    std::vector<UICamera*> out;
    for (auto& c : cameras)
        if (c) out.push_back(c.Get());
    // Higher depth comes first, and equal depths keep the order of enabling: depths 0, 1, 0 for A,
    // B, C give B, A, C.
    std::stable_sort(out.begin(), out.end(), [](UICamera* a, UICamera* b) { return a->depth > b->depth; });
    return out;
}

// The first camera that hits something wins, even if a lower one has a widget at the same pixel.
Hit RaycastAll(Vec2 pixel, const GameObject* ignore) {
    Hit hit;
    for (UICamera* cam : CamerasByDepth())
        if (GameObject* g = cam->RaycastOwn(pixel, ignore, &hit.world)) {
            hit.object = g;
            hit.camera = cam;
            break;
        }
    return hit;
}

// Tells every enabled receiver on g; receivers that a handler disables or destroys are skipped.
template <class F>
bool Notify(GameObject* g, F&& call) {
    if (!g || !g->activeInHierarchy() || g->destroyed()) return false;
    // The receivers are collected before the first call because a handler may add or remove
    // components, which would disturb a walk over the live list.
    std::vector<Ref<Component>> receivers;
    for (auto& c : g->components())
        if (dynamic_cast<UIEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    bool told = false;
    for (auto& r : receivers) {
        Component* c = r.Get();
        if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<UIEventReceiver*>(c));
        told = true;
    }
    return told;
}

float DragThreshold(const UICamera* cam) {
    return cam ? cam->dragThreshold : 8.0f;
}

float UIPerPixel(const UICamera* cam) {
    // A camera with no root above it uses the design height instead: a screen half that height
    // gives 2 UI units per pixel.
    const UIRoot* r = cam ? cam->root() : UIRoot::instance();
    if (r) return r->pixelSizeAdjustment();
    return static_cast<float>(UIRoot::kDesignHeight) / static_cast<float>(Screen::height());
}

void Enter(UICamera::TouchState& t, UICamera* cam) {
    UICamera::currentTouch = &t;
    UICamera::currentTouchID = t.id;
    UICamera::lastTouchPosition = t.position;
    // Without a camera, the previous currentCamera stays.
    if (cam) UICamera::currentCamera = cam;
}

// Clears only the touch and its id; the last positions and camera remain readable after delivery.
void Leave() {
    UICamera::currentTouch = nullptr;
    UICamera::currentTouchID = -1;
}

// Keeps the touch being delivered (if any) across a simulation started from inside a handler.
struct OuterTouch {
    UICamera::TouchState* touch = UICamera::currentTouch;
    int id = UICamera::currentTouchID;
    // Runs after the simulation's own Leave, so the outer handler finds its touch in place again.
    ~OuterTouch() {
        UICamera::currentTouch = touch;
        UICamera::currentTouchID = id;
    }
};

bool Press(UICamera::TouchState& t, const Hit& hit, UICamera* cam) {
    // The touch is recorded even over empty space; with nothing pressed, later moves update its
    // position but notify no one.
    t.pressed = t.dragged = t.current = hit.object;
    Enter(t, hit.camera ? hit.camera : cam);
    if (!hit.object) return false;
    UICamera::lastWorldPosition = hit.world;
    return Notify(hit.object, [](UIEventReceiver& r) { r.OnPress(true); });
}

void Move(UICamera::TouchState& t, Vec2 pixel, UICamera* cam) {
    // Input positions are pixels, while the deltas and the drag threshold are in UI units.
    const Vec2 delta = (pixel - t.position) * UIPerPixel(cam);
    if (delta == Vec2{}) return;
    t.position = pixel;
    t.delta = delta;
    t.totalDelta += delta;
    Enter(t, cam);
    if (!t.pressed) return;
    if (!t.dragStarted) {
        // With a threshold of 8, moves of 5 and 5 to the right give nothing, then OnDragStart and
        // OnDrag with 10. A further move of 3 gives OnDrag with 3. A total of exactly 8 is not yet
        // a drag.
        if (t.totalDelta.magnitude() <= DragThreshold(cam)) return;
        t.dragStarted = true;
        Notify(t.dragged.Get(), [](UIEventReceiver& r) { r.OnDragStart(); });
        // The first drag carries the movement made before the threshold, so a dragged item stays under
        // the finger.
        const Vec2 total = t.totalDelta;
        Notify(t.dragged.Get(), [total](UIEventReceiver& r) { r.OnDrag(total); });
        return;
    }
    Notify(t.dragged.Get(), [delta](UIEventReceiver& r) { r.OnDrag(delta); });
}

// `hit` is what lies under the end point (the dragged object looked through).
bool Release(UICamera::TouchState& t, const Hit& hit, bool canClick, UICamera* cam) {
    Enter(t, hit.camera ? hit.camera : cam);
    t.current = hit.object;
    UICamera::hoveredObject = hit.object;
    if (hit.object) UICamera::lastWorldPosition = hit.world;
    bool told = false;
    // Receivers hear the end of the drag first, then the end of the press, and last the click or
    // drop. Putting Notify before `|| told` makes the call happen even when told is already true.
    if (t.dragStarted) told = Notify(t.dragged.Get(), [](UIEventReceiver& r) { r.OnDragEnd(); }) || told;
    told = Notify(t.pressed.Get(), [](UIEventReceiver& r) { r.OnPress(false); }) || told;
    // A click needs the release over the same object as the press and no drag in between. Testing
    // t.pressed keeps two nulls from counting as a match.
    if (canClick && !t.dragStarted && t.pressed && hit.object == t.pressed.Get()) {
        told = Notify(hit.object, [](UIEventReceiver& r) { r.OnClick(); }) || told;
    } else if (canClick && t.dragStarted && hit.object) {
        // The drop goes to the nearest object at or above the hit that has an enabled receiver, so
        // a plain icon passes it to its slot.
        GameObject* surface = hit.object;
        while (surface && !HasUIEventReceivers(surface)) surface = ParentObject(surface);
        GameObject* dragged = t.dragged.Get();
        if (surface) told = Notify(surface, [dragged](UIEventReceiver& r) { r.OnDrop(dragged); }) || told;
    }
    return told;
}

// Where a simulated touch stands on screen for an object: its widget's centre, else its position.
Vec2 ScreenPointOf(GameObject* g) {
    Vec3 world = g->transform()->position();
    if (auto* w = g->GetComponent<UIWidget>()) world = w->worldCenter();
    if (UICamera* cam = UICamera::mainCamera()) return cam->WorldToScreenPoint(world);
    if (auto* r = g->GetComponentInParent<UIRoot>()) return r->UIToScreen(r->WorldToUI(world));
    return {world.x, world.y};
}

// Takes the object as hit without a raycast, so simulated input reaches a target that is covered
// or not a hit area.
Hit ForcedHit(GameObject* g) {
    Hit h;
    h.object = g;
    h.camera = UICamera::mainCamera();
    if (g) {
        auto* w = g->GetComponent<UIWidget>();
        h.world = w ? w->worldCenter() : g->transform()->position();
    }
    return h;
}

}  // namespace

// Disabled receivers do not count, so the search for a drop surface climbs past them.
bool HasUIEventReceivers(const GameObject* g) {
    for (auto& c : g->components())
        if (dynamic_cast<UIEventReceiver*>(c.get()) && !c->destroyed() && c->isActiveAndEnabled())
            return true;
    return false;
}

UIRoot* UICamera::root() const {
    return gameObject()->GetComponentInParent<UIRoot>();
}

UICamera* UICamera::mainCamera() {
    // Dead references are dropped first, so the front is the earliest enabled camera still alive.
    // Depth plays no part in this choice.
    std::erase_if(cameras, [](const Ref<UICamera>& c) { return !c; });
    return cameras.empty() ? nullptr : cameras.front().Get();
}

const UICamera::TouchState* UICamera::FindTouch(int touchId) {
    auto it = touches.find(touchId);
    return it == touches.end() ? nullptr : &it->second;
}

GameObject* UICamera::Raycast(Vec2 pixel, const GameObject* ignore) {
    return RaycastAll(pixel, ignore).object;
}

GameObject* UICamera::RaycastOwn(Vec2 pixel, const GameObject* ignore, Vec3* worldHit) const {
    const UIRoot* r = root();
    if (!r || !isActiveAndEnabled()) return nullptr;
    const Vec2 ui = r->WorldToUI(ScreenToWorldPoint(pixel));
    std::vector<UIWidget*> widgets = r->WidgetsInDrawOrder();
    // Walks the draw order backwards, so the widget drawn last, on top, is tested first.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        UIWidget* w = *it;
        if (!w->raycastTarget || !w->uiRect().Contains(ui) || !w->IsInsideClip(ui)) continue;
        if (ignore && IsInside(w->gameObject(), ignore)) continue;
        if (worldHit) {
            // Gives the hit point the widget's own depth within the root, because a screen
            // position alone has none.
            const Vec3 local = r->transform()->InverseTransformPoint(w->transform()->position());
            *worldHit = r->UIToWorld(ui, local.z);
        }
        return w->gameObject();
    }
    return nullptr;
}

Vec2 UICamera::WorldToScreenPoint(const Vec3& world) const {
    // World units per pixel: with orthographicSize 1 and a height of 1000, k is 0.002, so a point
    // 0.5 above the camera lands 250 pixels above the centre, at y 750.
    const float k = 2 * orthographicSize / static_cast<float>(Screen::height());
    const Transform* t = transform();
    const Vec3 d = world - t->position();
    return {Vec3::Dot(d, t->right()) / k + Screen::width() * 0.5f,
            Vec3::Dot(d, t->up()) / k + Screen::height() * 0.5f};
}

// The inverse of WorldToScreenPoint except for depth: the result lies in the camera's own plane,
// and the screen centre gives the camera's position.
Vec3 UICamera::ScreenToWorldPoint(Vec2 pixel) const {
    const float k = 2 * orthographicSize / static_cast<float>(Screen::height());
    const Transform* t = transform();
    return t->position() + t->right() * ((pixel.x - Screen::width() * 0.5f) * k) +
           t->up() * ((pixel.y - Screen::height() * 0.5f) * k);
}

// The projection is orthographic, so all rays share the forward direction and only their origins
// differ.
UICamera::Ray UICamera::ScreenPointToRay(Vec2 pixel) const {
    return {ScreenToWorldPoint(pixel), transform()->forward().normalized()};
}

bool UICamera::IntersectPlane(const Ray& ray, const Vec3& point, const Vec3& normal, Vec3& hit) {
    const float denom = Vec3::Dot(normal, ray.direction);
    // A ray parallel to the plane has no single crossing and would divide by almost zero.
    if (std::abs(denom) < 1e-6f) return false;
    const float t = Vec3::Dot(point - ray.origin, normal) / denom;
    // Planes behind the origin are refused, but a rounding error is tolerated: t of -0.00005 is
    // clamped to 0 and hits at the origin. On failure `hit` is left untouched.
    if (t < -1e-4f) return false;
    hit = ray.GetPoint(std::max(t, 0.0f));
    return true;
}

bool UICamera::SimulatePress(GameObject* target, bool pressed) {
    OuterTouch outer;
    if (!target || target->destroyed() || !target->activeInHierarchy()) return false;
    UICamera* cam = UICamera::mainCamera();
    const Vec2 at = ScreenPointOf(target);
    bool told = false;
    if (pressed) {
        if (auto it = touches.find(kSimulatedTouchId); it != touches.end()) {
            // A simulated press still open is ended without a click before the new one takes its
            // key.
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
            t.pressed = t.dragged = target;
        }
        t.position = at;
        // The release counts as over the target, so it also clicks when the target is what was
        // pressed and no drag started. This includes a release without an earlier press.
        told = Release(t, ForcedHit(target), true, cam);
    }
    Leave();
    return told;
}

bool UICamera::SimulateClick(GameObject* target) {
    OuterTouch outer;
    if (!target || target->destroyed() || !target->activeInHierarchy()) return false;
    const bool down = SimulatePress(target, true);
    // The press handlers may have hidden the target; the release still goes to what was pressed.
    const bool up = target->activeInHierarchy() ? SimulatePress(target, false) : false;
    if (!target->activeInHierarchy()) {
        // Drops a simulated touch that is still open; the empty hit rules out a click or a drop.
        if (auto it = touches.find(kSimulatedTouchId); it != touches.end()) {
            TouchState t = it->second;
            touches.erase(it);
            Release(t, Hit{}, false, UICamera::mainCamera());
            Leave();
        }
    }
    return down || up;
}

bool UICamera::SimulateDrag(GameObject* item, GameObject* onto) {
    OuterTouch outer;
    if (!item || item->destroyed() || !item->activeInHierarchy()) return false;
    UICamera* cam = UICamera::mainCamera();
    const Vec2 from = ScreenPointOf(item);
    Vec2 to = onto ? ScreenPointOf(onto) : from + Vec2{100, 100};
    // Keeps the two points apart, since a zero distance would give no direction and Move would
    // ignore it.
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
    // Short drags first go just past the threshold. With 8 units, 2 units per pixel and a distance
    // of 3 pixels, the drag covers only 6 units, so a move of 4.5 pixels, or 9 units, comes first.
    if ((to - from).magnitude() * UIPerPixel(cam) <= threshold) {
        const Vec2 dir = (to - from) / std::max(1e-3f, (to - from).magnitude());
        Move(t, from + dir * ((threshold + 1) / UIPerPixel(cam)), cam);
    }
    Move(t, to, cam);
    TouchState ended = touches[kSimulatedTouchId];
    touches.erase(kSimulatedTouchId);
    Hit hit;
    if (onto && onto->activeInHierarchy() && !onto->destroyed()) {
        hit = ForcedHit(onto);
    } else if (!onto) {
        // With no destination given, whatever lies under the end point receives the drop. A
        // destination that is hidden or destroyed leaves the hit empty.
        hit = RaycastAll(to, ended.dragged.Get());
    }
    told = Release(ended, hit, true, cam) || told;
    Leave();
    return told;
}

// Forgets touches without sending OnDragEnd or OnPress(false). The next hover check only records
// the mouse position again.
void UICamera::ResetState() {
    touches.clear();
    mouseSeen = false;
    currentTouch = nullptr;
    currentTouchID = -1;
    hoveredObject = nullptr;
}

void UICamera::OnEnable() {
    // Removing itself first prevents a double entry and puts a re-enabled camera last in line for
    // main camera.
    std::erase_if(cameras, [this](const Ref<UICamera>& c) { return !c || c.Get() == this; });
    cameras.emplace_back(this);
}

void UICamera::OnDisable() {
    std::erase_if(cameras, [this](const Ref<UICamera>& c) { return !c || c.Get() == this; });
    // Nothing is listening any more: forget every touch so a new UI starts clean.
    if (cameras.empty()) ResetState();
}

void UICamera::Update() {
    // Touches are shared by all cameras, so letting each one process them would deliver the events
    // repeatedly.
    if (mainCamera() == this) ProcessTouches();
}

void UICamera::UpdateHover() {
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
    GameObject* now = Raycast(mouse);
    GameObject* before = hoveredObject.Get();
    if (now == before) return;
    // Set before the handlers run, so they already see the new hovered object.
    hoveredObject = now;
    Notify(before, [](UIEventReceiver& r) { r.OnHover(false); });
    Notify(now, [](UIEventReceiver& r) { r.OnHover(true); });
}

void UICamera::ProcessTouches() {
    UpdateHover();

    // A touch that vanished without ending (input reset) is cancelled. The simulated touch is not Input's.
    for (auto it = touches.begin(); it != touches.end();) {
        bool present = it->first == kSimulatedTouchId;
        for (int i = 0; i < Input::touchCount() && !present; ++i)
            present = Input::GetTouch(i).fingerId == it->first;
        if (present) {
            ++it;
            continue;
        }
        // Copied because Release needs the state after the entry is gone. The pressed object gets
        // OnPress(false), with no click or drop.
        TouchState t = it->second;
        it = touches.erase(it);
        Release(t, Hit{}, false, this);
    }

    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        auto it = touches.find(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // A finger id that begins again while its old touch is open has that touch cancelled
            // first, so the press is closed.
            if (it != touches.end()) {
                TouchState stale = it->second;
                touches.erase(it);
                Release(stale, Hit{}, false, this);
            }
            TouchState& t = touches[touch.fingerId];
            t.id = touch.fingerId;
            t.position = t.pressPosition = touch.position;
            Hit hit = RaycastAll(touch.position, nullptr);
            if (hit.object) hoveredObject = hit.object;
            Press(t, hit, this);
            continue;
        }
        if (it == touches.end()) continue;  // began before any UI camera listened
        // The final movement is applied before the release, so a finger that jumps past the
        // threshold in its last step ends a drag rather than clicking.
        Move(it->second, touch.position, this);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            TouchState ended = it->second;
            touches.erase(it);
            const bool ok = touch.phase == TouchPhase::Ended;
            // After a drag the ray passes through the dragged object to find the surface beneath.
            // Without one, nothing is ignored, so the pressed object can be hit and clicked.
            Hit hit =
                ok ? RaycastAll(ended.position, ended.dragStarted ? ended.dragged.Get() : nullptr) : Hit{};
            Release(ended, hit, ok, this);
        }
    }
    Leave();
}

DESKRAID_COMPONENT(UICamera, Component, DESKRAID_FIELD(depth), DESKRAID_FIELD(dragThreshold),
                   DESKRAID_FIELD(orthographicSize))

}  // namespace engine
