#include "engine/ui/ScaleTween.h"

#include "engine/resources/Reflect.h"

namespace engine {

Vec3 ScaleTween::value() const {
    return transform()->localScale();
}

void ScaleTween::SetValue(const Vec3& v) {
    transform()->SetLocalScale(v);
}

void ScaleTween::OnUpdate(float f, bool) {
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(ScaleTween, Tween, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
