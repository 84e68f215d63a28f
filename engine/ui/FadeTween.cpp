/*
 * Turns a tween factor into an alpha and writes it to the widget, else the layer; with neither, it
 * reads 1 and writes nothing.
 */
#include "engine/ui/FadeTween.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

float FadeTween::value() const {
    if (const auto* w = GetComponent<Widget>()) return w->alpha();
    if (const auto* p = GetComponent<WidgetLayer>()) return p->alpha;
    return 1;
}

void FadeTween::SetValue(float v) {
    if (auto* w = GetComponent<Widget>())
        w->SetAlpha(v);
    else if (auto* p = GetComponent<WidgetLayer>())
        p->alpha = v;
}

void FadeTween::OnUpdate(float f, bool) {
    // Factors outside 0 to 1 are clamped; from 1 to 0.5, f = 0.5 gives 0.75.
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(FadeTween, Tween, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
