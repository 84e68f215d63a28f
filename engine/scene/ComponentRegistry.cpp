/*
 * Stores descriptions of component types and looks them up by name, by type or from an instance.
 * The name map owns each description, and the type map only points to it.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};
Registry& R() {
    // Built on the first call, so a type registered during static initialisation finds the maps
    // ready.
    static Registry r;
    return r;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    // Goes from the derived type to its bases, so a derived field hides a base field of the same
    // name.
    for (const ComponentType* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

ComponentType& ComponentRegistry::Register(ComponentType type) {
    auto& r = R();
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType* raw = owned.get();
    r.byType.insert_or_assign(raw->type, raw);
    r.byName.insert_or_assign(raw->name, std::move(owned));
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const Component& c) {
    // typeid gives the dynamic type, so a Component reference to an AutoDestroy looks up
    // AutoDestroy, and an unregistered subclass finds nothing rather than its base.
    return Find(std::type_index(typeid(c)));
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, t] : R().byName) out.push_back(n);
    return out;
}

}  // namespace engine
