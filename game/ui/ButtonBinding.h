#pragma once
#include <string_view>

#include "engine/ui/ComponentMethods.h"

namespace engine {
class Component;
class Button;
}  // namespace engine

namespace game {

// Puts a window's handler on a button's click list as a call by name, the very entry a layout writes
// ({"target": "@", "component": "UIClear", "method": "OnPlayButtonClicked"}). The click list keeps one
// entry per call, so a handler that both the layout and the window's creation bind still runs once per
// click. A missing button is skipped.
void BindClick(engine::Button* button, engine::Component* window, std::string_view component,
               std::string_view method, engine::MethodArgument parameter = {});

}  // namespace game
