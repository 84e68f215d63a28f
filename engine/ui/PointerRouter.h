#pragma once
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class ScreenRoot;

// Turns touches into UI events. It sits on the camera object under a ScreenRoot (at the root's centre,
// looking along +z, orthographic with half-height `orthographicSize` world units). Once a frame, in
// its Update, the first enabled UI camera reads every touch from Input (the left mouse button is
// touch 0) and finds the object under it: the front-most hit area (see Widget::raycastTarget) on an
// active object whose rectangle, and every clip rectangle above it, holds the point. Front-most means
// the higher layer depth, then the higher widget depth, then later in the hierarchy. With several UI
// cameras the one with the higher `depth` is asked first. The receivers (PointerTarget) on the object
// are told:
//
//   touch down    OnPress(true) to the object under it, which is remembered as pressed for that touch
//   touch moves   past dragThreshold (UI units): OnDragStart, then OnDrag(delta) to the dragged object
//                 (the pressed one, unless a receiver replaced currentPointer->dragged, as a cloning drag
//                 item does)
//   touch up      OnDragEnd (if dragging) to the dragged object, OnPress(false) to the pressed one, then
//                 OnClick to it if the touch ended on it and never dragged, or else OnDrop(dragged) to
//                 the object under the end point when it dragged (the dragged object is looked through;
//                 an object without receivers passes the drop to the nearest parent that has some)
//   cancelled     as touch up, without click or drop
//   mouse moves   OnHover(false) to the object it left, OnHover(true) to the one it reached
//
// During each call the statics below describe the touch. Tests reach the same path without pixels
// through SimulatePress, SimulateClick and SimulateDrag.
class PointerRouter : public Component {
public:
    struct TouchState {
        int id = -1;
        Vec2 position;       // screen pixels, now
        Vec2 pressPosition;  // screen pixels, where it went down
        Vec2 delta;          // UI units, the last movement
        Vec2 totalDelta;     // UI units moved since it went down
        Ref<Entity> pressed;
        Ref<Entity> dragged;
        Ref<Entity> current;  // under the touch
        bool dragStarted = false;
    };

    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit length
        Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    int depth = 0;
    float dragThreshold = 8;     // UI units
    float orthographicSize = 1;  // half the view's height in world units

    // The camera that delivers the current event (or delivered the last one).
    static inline Ref<PointerRouter> current;
    static inline int currentPointerId = -1;  // -1 outside event delivery
    static inline TouchState* currentPointer = nullptr;
    static inline Vec2 lastPointerPosition;  // screen pixels
    static inline Vec3 lastWorldPosition;    // world point of the last press or release hit
    static inline Ref<Entity> hovered;

    ScreenRoot* root() const;
    // The camera that processes input: the first enabled one.
    static PointerRouter* Main();
    // The touch with this id while it lasts, else null.
    static const TouchState* FindTouch(int touchId);

    // The object a touch at this screen point would reach; `ignore` and everything below it are looked
    // through. Null when nothing is hit.
    static Entity* Raycast(Vec2 pixel, const Entity* ignore = nullptr);
    Entity* RaycastOwn(Vec2 pixel, const Entity* ignore, Vec3* worldHit = nullptr) const;

    // Screen pixels <-> world through this camera. ScreenToWorld lies on the camera's plane.
    Vec2 WorldToScreen(const Vec3& world) const;
    Vec3 ScreenToWorld(Vec2 pixel) const;
    Ray ScreenRay(Vec2 pixel) const;
    // Where a ray meets the plane through `point` with `normal`; false when parallel or behind.
    static bool IntersectPlane(const Ray& ray, const Vec3& point, const Vec3& normal, Vec3& hit);

    // The same delivery as a real touch, aimed at an object instead of a pixel (the object must be
    // active; it need not be a hit area). Uses a touch id of its own. False when nothing was told.
    static bool SimulatePress(Entity* target, bool pressed);
    static bool SimulateClick(Entity* target);
    // Press on `item`, drag to the centre of `onto` (or just away when null), release there.
    static bool SimulateDrag(Entity* item, Entity* onto);
    static constexpr int kSimulatedTouchId = -100;

    // Forgets every touch; for tests and world resets.
    static void ResetState();

    void OnActivate() override;
    void OnDeactivate() override;
    void Update() override;

private:
    void ProcessTouches();
    void UpdateHover();
};

}  // namespace engine
