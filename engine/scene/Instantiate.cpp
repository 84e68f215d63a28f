/*
 * Copies a live object tree in two passes inside one construction scope. CloneTree first creates
 * the objects and components and records which copy stands for which original; InstantiateAt then
 * places the root and redirects references using that record. The second pass has to wait for the
 * full tree, because a component may refer to an object that is copied after it.
 */
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
struct CloneState {
    // Original to copy, for game objects, transforms and components alike, as a reference may hold
    // any of them.
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, const ComponentType*>> copies;
};

GameObject* CloneTree(const GameObject& src, Transform* parent, CloneState& st) {
    GameObject* g = GameObject::Create(src.name, parent);
    g->tag = src.tag;
    g->layer = src.layer;
    // Done before components are attached, so Attach does not activate those of an inactive
    // object.
    g->SetActive(src.activeSelf());
    Transform* t = g->transform();
    const Transform* s = src.transform();
    t->SetLocalPosition(s->localPosition());
    t->SetLocalRotation(s->localRotation());
    t->SetLocalScale(s->localScale());
    st.map[const_cast<GameObject*>(&src)] = g;
    st.map[const_cast<Transform*>(s)] = t;
    for (auto& c : src.components()) {
        // Create has already made the new object's Transform, and its values were copied above.
        if (c.get() == s || c->destroyed()) continue;
        const ComponentType* type = ComponentRegistry::Find(*c);
        if (!type || !type->clone) {
            Log::Error("Instantiate: '{}' has a component of a type that cannot be copied (not registered)", src.name);
            // The rest of the tree is still copied. With no map entry, references to the skipped
            // component keep pointing at the original.
            continue;
        }
        Component* copy = g->Attach(type->clone(*c));
        st.map[c.get()] = copy;
        st.copies.emplace_back(copy, type);
    }
    for (int i = 0; i < s->childCount(); ++i) CloneTree(*s->GetChild(i)->gameObject(), t, st);
    return g;
}
}  // namespace

static GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                                 const Quat* rotation);

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

static GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                                 const Quat* rotation) {
    // Holds back waking until EndConstruction, so Awake sees the final placement and redirected
    // references.
    SceneManager::BeginConstruction();
    CloneState st;
    GameObject* g = CloneTree(original, parent, st);
    // Applied to the root after the local values are copied, so children keep their offsets from
    // it.
    if (position) g->transform()->SetPosition(*position);
    if (rotation) g->transform()->SetRotation(*rotation);
    // References into the original's tree point into the copy; others stay as they were.
    RefRemap remap = [&](Object* o) -> Object* {
        auto it = st.map.find(o);
        // A reference to a child of the original becomes that child's copy; one to an object
        // elsewhere in the scene comes back unchanged.
        return it == st.map.end() ? o : it->second;
    };
    for (auto& [copy, type] : st.copies)
        for (const ComponentType* t = type; t; t = t->base)
            for (auto& f : t->fields)
                if (f.remap) f.remap(*copy, remap);
    SceneManager::EndConstruction();
    return g;
}

}  // namespace engine
