#pragma once
#include <cstdint>

namespace engine {

class Component;
class Widget;
class WidgetLayer;

// What a component is to the UI's per-frame walks (the draw order, a layer's lookup, the pointer's
// raycast), without a dynamic_cast per component per walk: Widget and WidgetLayer mark themselves as
// they are constructed, so asking is one load.
//
//   if (Widget* w = AsWidget(*c)) ...
enum class UiRole : uint8_t { Other, Widget, Layer };
UiRole UiRoleOf(const Component& c);

Widget* AsWidget(Component& c);
WidgetLayer* AsLayer(Component& c);

}  // namespace engine
