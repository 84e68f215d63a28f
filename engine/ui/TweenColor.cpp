/*
 * Blends between two colours and writes the result to the widget, alpha included. Factors outside
 * 0 to 1 hold the end colours; without a widget, nothing is written.
 */
#include "engine/ui/TweenColor.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

Color TweenColor::value() const {
    const auto* w = GetComponent<UIWidget>();
    return w ? w->color : Color::white();
}

void TweenColor::SetValue(const Color& v) {
    if (auto* w = GetComponent<UIWidget>()) w->color = v;
}

void TweenColor::OnUpdate(float f, bool) {
    SetValue(f >= 1 ? to : f <= 0 ? from : Color::Lerp(from, to, f));
}

DESKRAID_COMPONENT(TweenColor, UITweener, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
