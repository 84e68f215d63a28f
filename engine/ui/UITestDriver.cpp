/*
 * Finds entities by path and hands them to PointerRouter's simulated input. Click, Press and Drag
 * go through Shown, which logs whether the object is missing or hidden and returns null for both.
 * LabelText and IsShown call Find directly, so they log nothing here and can ask about hidden
 * objects. The result of an action is whatever PointerRouter reports.
 */
#include "engine/ui/UITestDriver.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

namespace {

Entity* Shown(std::string_view what, std::string_view path, Entity* root) {
    Entity* g = UITestDriver::Find(path, root);
    if (!g) {
        Log::Warning("UI driver: {} '{}': no such object", what, path);
        return nullptr;
    }
    if (!g->IsActiveInTree()) {
        Log::Warning("UI driver: {} '{}': the object is hidden", what, path);
        return nullptr;
    }
    return g;
}

}  // namespace

Entity* UITestDriver::Find(std::string_view path, Entity* root) {
    if (root) {
        Transform* t = root->transform()->Find(path);
        return t ? t->entity() : nullptr;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // "Window/Panel/Ok" splits into the root name "Window" and the remaining path "Panel/Ok".
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Entity* found = nullptr;
    SceneManager::ForEachRoot([&](Entity* g) {
        if (g->destroyed() || g->name != first) return true;
        Transform* t = g->transform()->Find(rest);
        if (t) found = t->entity();
        // Returning true goes on to the next root. Several roots may share a name, so one that
        // lacks the rest of the path does not end the search.
        return found == nullptr;
    });
    return found;
}

bool UITestDriver::Click(std::string_view path, Entity* root) {
    Entity* g = Shown("click", path, root);
    return g && PointerRouter::SimulateClick(g);
}

bool UITestDriver::Press(std::string_view path, bool down, Entity* root) {
    Entity* g = Shown("press", path, root);
    return g && PointerRouter::SimulatePress(g, down);
}

bool UITestDriver::Drag(std::string_view itemPath, std::string_view ontoPath, Entity* root) {
    // Both paths are looked up before either result is tested, so one call logs problems with
    // both.
    Entity* item = Shown("drag", itemPath, root);
    Entity* onto = Shown("drop onto", ontoPath, root);
    return item && onto && PointerRouter::SimulateDrag(item, onto);
}

std::string UITestDriver::LabelText(std::string_view path, Entity* root) {
    Entity* g = Find(path, root);
    const Label* l = g ? g->GetComponent<Label>() : nullptr;
    return l ? l->processedText() : std::string();
}

bool UITestDriver::IsShown(std::string_view path, Entity* root) {
    Entity* g = Find(path, root);
    return g && g->IsActiveInTree();
}

}  // namespace engine
