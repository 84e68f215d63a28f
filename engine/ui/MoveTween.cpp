/*
 * Moves an object in a straight line between two points by turning the tween's factor into a
 * position, local or world.
 */
#include "engine/ui/MoveTween.h"

#include "engine/resources/Reflect.h"

namespace engine {

Vec3 MoveTween::value() const {
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void MoveTween::SetValue(const Vec3& v) {
    if (worldSpace)
        transform()->SetPosition(v);
    else
        transform()->SetLocalPosition(v);
}

void MoveTween::OnUpdate(float f, bool) {
    // Both ends are assigned exactly, without rounding or overshoot; from 2 to 6 at factor 0.25
    // gives 3.
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(MoveTween, Tween, DESKRAID_FIELD(from), DESKRAID_FIELD(to), DESKRAID_FIELD(worldSpace))

}  // namespace engine
