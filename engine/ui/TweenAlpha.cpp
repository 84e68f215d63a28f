/*
 * Reads and writes alpha through whichever target the object has, looking for a widget first and a
 * panel second. With neither, reading gives 1 and writing does nothing.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

float TweenAlpha::value() const {
    if (const auto* w = GetComponent<UIWidget>()) return w->alpha();
    if (const auto* p = GetComponent<UIPanel>()) return p->alpha;
    return 1;
}

void TweenAlpha::SetValue(float v) {
    if (auto* w = GetComponent<UIWidget>())
        w->SetAlpha(v);
    else if (auto* p = GetComponent<UIPanel>())
        p->alpha = v;
}

void TweenAlpha::OnUpdate(float f, bool) {
    // The ends are assigned exactly, without rounding; from 0.2 to 1, a factor of 0.5 gives 0.6.
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(TweenAlpha, UITweener, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
