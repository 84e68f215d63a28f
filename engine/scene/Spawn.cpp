/*
 * Copies an entity tree in two passes between BeginConstruction and EndConstruction. CloneTree
 * first builds the entities with their transforms and components and records original and copy in
 * CloneState; SpawnAt then places the root and uses that record to redirect references. Both Spawn
 * overloads end in SpawnAt, which takes null for a position or rotation that is to stay as copied.
 */
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
struct CloneState {
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, const ComponentType*>> copies;
};

Entity* CloneTree(const Entity& src, Transform* parent, CloneState& st) {
    Entity* g = Entity::Create(src.name, parent);
    g->tag = src.tag;
    g->layer = src.layer;
    g->SetActive(src.IsActiveSelf());
    Transform* t = g->transform();
    const Transform* s = src.transform();
    t->SetLocalPosition(s->localPosition());
    t->SetLocalRotation(s->localRotation());
    t->SetLocalScale(s->localScale());
    st.map[const_cast<Entity*>(&src)] = g;
    st.map[const_cast<Transform*>(s)] = t;
    for (auto& c : src.components()) {
        // The transform was copied by hand above. A skipped component gets no entry in the map, so
        // a reference to it keeps pointing at the original.
        if (c.get() == s || c->destroyed()) continue;
        const ComponentType* type = ComponentRegistry::Find(*c);
        if (!type || !type->clone) {
            Log::Error("Spawn: '{}' has a component of a type that cannot be copied (not registered)",
                       src.name);
            continue;
        }
        Component* copy = g->Attach(type->clone(*c));
        st.map[c.get()] = copy;
        st.copies.emplace_back(copy, type);
    }
    for (int i = 0; i < s->childCount(); ++i) CloneTree(*s->GetChild(i)->entity(), t, st);
    return g;
}
}  // namespace

static Entity* SpawnAt(const Entity& original, Transform* parent, const Vec3* position, const Quat* rotation);

Entity* Spawn(const Entity& original, Transform* parent) {
    return SpawnAt(original, parent, nullptr, nullptr);
}

Entity* Spawn(const Entity& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return SpawnAt(original, parent, &position, &rotation);
}

static Entity* SpawnAt(const Entity& original, Transform* parent, const Vec3* position,
                       const Quat* rotation) {
    SceneManager::BeginConstruction();
    CloneState st;
    Entity* g = CloneTree(original, parent, st);
    // SetPosition and SetRotation take world values, so the root must already hang under its
    // parent here.
    if (position) g->transform()->SetPosition(*position);
    if (rotation) g->transform()->SetRotation(*rotation);
    // References into the original's tree point into the copy; others stay as they were.
    RefRemap remap = [&](Object* o) -> Object* {
        auto it = st.map.find(o);
        return it == st.map.end() ? o : it->second;
    };
    // Runs only once the whole tree exists, because a component may refer to an entity copied
    // after it. Climbing t->base reaches the fields inherited from base types too.
    for (auto& [copy, type] : st.copies)
        for (const ComponentType* t = type; t; t = t->base)
            for (auto& f : t->fields)
                if (f.remap) f.remap(*copy, remap);
    SceneManager::EndConstruction();
    return g;
}

}  // namespace engine
