/*
 * Builds a call-by-name entry from a window's entity, a component name and a method name, and adds
 * it to a button's click list.
 */
#include "game/ui/ButtonBinding.h"

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"

namespace game {

void BindClick(engine::Button* button, engine::Component* window, std::string_view component,
               std::string_view method, engine::MethodArgument parameter) {
    if (!button || !window) return;
    engine::MethodCall entry;
    // Only the entity is kept, so the component name must pick out the handler's class.
    entry.target = window->entity();
    entry.component = std::string(component);
    entry.method = std::string(method);
    entry.parameter = std::move(parameter);
    engine::MethodCall::Add(button->onClick, std::move(entry));
}

}  // namespace game
