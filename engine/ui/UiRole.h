#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

// What a component is to the UI's per-frame walks (the draw order, a layer's lookup, the pointer's
// raycast), without a dynamic_cast per component per walk: Widget and WidgetLayer mark themselves as
// they are constructed, so asking is one load.
//
//   if (Widget* w = AsWidget(*c)) ...      (Widget.h)
//   if (WidgetLayer* l = AsLayer(*c)) ...  (WidgetLayer.h)
enum class UiRole : uint8_t { Other, Widget, Layer };
inline UiRole UiRoleOf(const Component& c) {
    return static_cast<UiRole>(c.uiRole());
}

}  // namespace engine
