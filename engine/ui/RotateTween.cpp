#include "engine/ui/RotateTween.h"

#include "engine/core/Quat.h"
#include "engine/resources/Reflect.h"

namespace engine {

Vec3 RotateTween::value() const {
    return transform()->localEulerAngles();
}

void RotateTween::SetValue(const Vec3& v) {
    transform()->SetLocalRotation(Quat::Euler(v));
}

// Angles are interpolated as given, so 0 to 360 turns once round.
void RotateTween::OnUpdate(float f, bool) {
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(RotateTween, Tween, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
