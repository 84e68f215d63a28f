/*
 * Finds scene objects by path and passes clicks, presses and drags on them to UICamera's simulate
 * calls. The actions go through Shown, which logs why an object cannot be used, while the queries
 * LabelText and IsShown use Find directly and stay silent. An action returns false if the lookup
 * fails, and otherwise what UICamera reports.
 */
#include "engine/ui/UITestDriver.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"

namespace engine {

namespace {

// `what` only names the action in the log line. Missing and hidden objects get different messages,
// so a failed run shows which it was.
GameObject* Shown(std::string_view what, std::string_view path, GameObject* root) {
    GameObject* g = UITestDriver::Find(path, root);
    if (!g) {
        Log::Warning("UI driver: {} '{}': no such object", what, path);
        return nullptr;
    }
    if (!g->activeInHierarchy()) {
        Log::Warning("UI driver: {} '{}': the object is hidden", what, path);
        return nullptr;
    }
    return g;
}

}  // namespace

GameObject* UITestDriver::Find(std::string_view path, GameObject* root) {
    if (root) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    const size_t slash = path.find('/');
    // Without a slash the count is npos, so the whole path is taken as the root's name.
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    SceneManager::ForEachRoot([&](GameObject* g) {
        // Returning true goes on to the next root. Several roots may share a name, so the search
        // ends only when the rest of the path is found too.
        if (g->destroyed() || g->name != first) return true;
        Transform* t = g->transform()->Find(rest);
        if (t) found = t->gameObject();
        return found == nullptr;
    });
    return found;
}

bool UITestDriver::Click(std::string_view path, GameObject* root) {
    GameObject* g = Shown("click", path, root);
    return g && UICamera::SimulateClick(g);
}

bool UITestDriver::Press(std::string_view path, bool down, GameObject* root) {
    GameObject* g = Shown("press", path, root);
    return g && UICamera::SimulatePress(g, down);
}

bool UITestDriver::Drag(std::string_view itemPath, std::string_view ontoPath, GameObject* root) {
    // Both ends are looked up before either is tested, so if both are unusable each gets its log
    // line.
    GameObject* item = Shown("drag", itemPath, root);
    GameObject* onto = Shown("drop onto", ontoPath, root);
    return item && onto && UICamera::SimulateDrag(item, onto);
}

std::string UITestDriver::LabelText(std::string_view path, GameObject* root) {
    GameObject* g = Find(path, root);
    const UILabel* l = g ? g->GetComponent<UILabel>() : nullptr;
    // A hidden label still gives its text. An empty result can mean no object, no label or an
    // empty label.
    return l ? l->processedText() : std::string();
}

bool UITestDriver::IsShown(std::string_view path, GameObject* root) {
    GameObject* g = Find(path, root);
    return g && g->activeInHierarchy();
}

}  // namespace engine
