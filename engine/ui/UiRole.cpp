#include "engine/ui/UiRole.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace engine {

UiRole UiRoleOf(const Component& c) {
    // Keyed by the type_info object: comparing type names, as a failed dynamic_cast does level by level,
    // is what made the walks slow. Two objects for one type would only mean two entries.
    static std::unordered_map<const std::type_info*, UiRole> roles;
    const std::type_info* type = &typeid(c);
    if (auto it = roles.find(type); it != roles.end()) return it->second;
    const UiRole role = dynamic_cast<const Widget*>(&c)        ? UiRole::Widget
                        : dynamic_cast<const WidgetLayer*>(&c) ? UiRole::Layer
                                                               : UiRole::Other;
    roles.emplace(type, role);
    return role;
}

Widget* AsWidget(Component& c) {
    return UiRoleOf(c) == UiRole::Widget ? static_cast<Widget*>(&c) : nullptr;
}

WidgetLayer* AsLayer(Component& c) {
    return UiRoleOf(c) == UiRole::Layer ? static_cast<WidgetLayer*>(&c) : nullptr;
}

}  // namespace engine
