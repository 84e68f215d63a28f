#pragma once
#include <cstdint>

namespace engine {

class Component;
class Widget;
class WidgetLayer;

// What a component is to the UI's per-frame walks (the draw order, a layer's lookup, the pointer's
// raycast), without a dynamic_cast per component per walk: the answer is worked out once per component
// type and remembered by its type_info.
//
//   if (Widget* w = AsWidget(*c)) ...
enum class UiRole : uint8_t { Other, Widget, Layer };
UiRole UiRoleOf(const Component& c);

Widget* AsWidget(Component& c);
WidgetLayer* AsLayer(Component& c);

}  // namespace engine
