/*
 * Creates a scene, frees its roots last to first, and lists them as raw pointers that carry no
 * ownership.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Entity.h"

namespace engine {

Scene::Scene(std::string n) : name(std::move(n)) {}

Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

std::vector<Entity*> Scene::RootEntities() const {
    std::vector<Entity*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace engine
