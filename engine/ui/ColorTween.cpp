/*
 * Writes the colour blended between from and to into the object's widget; without a widget it does
 * nothing.
 */
#include "engine/ui/ColorTween.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Widget.h"

namespace engine {

Color ColorTween::value() const {
    const auto* w = GetComponent<Widget>();
    return w ? w->color : Color::white();
}

void ColorTween::SetValue(const Color& v) {
    if (auto* w = GetComponent<Widget>()) w->color = v;
}

void ColorTween::OnUpdate(float f, bool) {
    // The ends are taken exactly, without Lerp's rounding.
    SetValue(f >= 1 ? to : f <= 0 ? from : Color::Lerp(from, to, f));
}

DESKRAID_COMPONENT(ColorTween, Tween, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
