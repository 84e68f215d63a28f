/*
 * Describes a window's handler by component and method name and adds it to a button's click list,
 * with the window's game object as the target.
 */
#include "game/ui/ButtonBinding.h"

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"

namespace game {

void BindClick(engine::UIButton* button, engine::Component* window, std::string_view component,
               std::string_view method, engine::MethodArgument parameter) {
    // Unset layout references can be passed straight in; a null window must stop here because its
    // game object is read below.
    if (!button || !window) return;
    engine::EventDelegate entry;
    entry.target = window->gameObject();
    entry.component = std::string(component);
    entry.method = std::string(method);
    entry.parameter = std::move(parameter);
    engine::EventDelegate::Add(button->onClick, std::move(entry));
}

}  // namespace game
