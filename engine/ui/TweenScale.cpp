/*
 * Blends each scale axis linearly and writes it to the transform. Factors at or beyond 0 and 1
 * give exactly `from` and `to`.
 */
#include "engine/ui/TweenScale.h"

#include "engine/resources/Reflect.h"

namespace engine {

Vec3 TweenScale::value() const {
    return transform()->localScale();
}

void TweenScale::SetValue(const Vec3& v) {
    transform()->SetLocalScale(v);
}

void TweenScale::OnUpdate(float f, bool) {
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(TweenScale, UITweener, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
