/*
 * Reads a component's role byte and, when it matches, casts to Widget or WidgetLayer; another role
 * gives null, with no dynamic_cast needed.
 */
#include "engine/ui/UiRole.h"

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

UiRole UiRoleOf(const Component& c) {
    return static_cast<UiRole>(c.uiRole());
}

Widget* AsWidget(Component& c) {
    return UiRoleOf(c) == UiRole::Widget ? static_cast<Widget*>(&c) : nullptr;
}

WidgetLayer* AsLayer(Component& c) {
    return UiRoleOf(c) == UiRole::Layer ? static_cast<WidgetLayer*>(&c) : nullptr;
}

}  // namespace engine
