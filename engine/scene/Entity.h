#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Prefab;

// A named node of the scene. It owns its components (the Transform first) and its children.
// New objects go to the root of the active scene unless given a parent.
class Entity : public Object {
public:
    explicit Entity(std::string name = "Entity");
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Creates an empty object at the root of the active scene (or under parent).
    static Entity* Create(std::string name = "Entity", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool IsActiveSelf() const { return selfActive_; }
    bool IsActiveInTree() const { return treeActive_; }
    void SetActive(bool active);
    bool HasTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(T::template Make<T>(std::forward<Args>(args)...)));
    }
    Component* Attach(std::unique_ptr<Component> c);

    // Remembered per type until this object's components change, so a per-frame call is a short list
    // scan, not a dynamic_cast per component.
    template <typename T>
    T* GetComponent() const {
        if (void* hit; Remembered(typeid(T), false, hit)) return static_cast<T*>(hit);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(c.get())) {
                found = t;
                break;
            }
        Remember(typeid(T), false, found);
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves whenever any object's components or parent change; see the private part.
    static uint64_t structureVersion() { return structureVersion_; }
    // Moves whenever what the scene queries below and FindFirst can see may have changed: an object
    // made, a component added or freed, a parent or an active state changed. A query that found
    // nothing need not run again until it moves (names are fields, so renaming does not move it).
    static uint64_t sceneVersion() { return sceneVersion_; }

    // Scene queries over the active scene and the objects kept across loads; active objects only.
    // Find accepts a plain name or a path from a root ("ScreenRoot/Camera").
    static Entity* Find(std::string_view nameOrPath);
    static Entity* FindTagged(std::string_view tag);
    static std::vector<Entity*> FindAllTagged(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    static bool IsDying(const Component* c);
    void RefreshActiveInTree(bool parentActive);

    // A look-up on the object itself stays valid while its own components stand still: the component
    // version moves whenever one of them is added, queued for destruction or freed. A look-up through
    // the parents depends on theirs and on the parent chain, so it follows the structure version,
    // which moves with any such change anywhere and whenever an object changes parent.
    static void StructureChanged() {
        ++structureVersion_;
        ++sceneVersion_;
    }
    void ComponentsChanged() { ++componentsVersion_; }
    bool Remembered(const std::type_info& type, bool inParent, void*& out) const {
        const uint64_t now = inParent ? structureVersion_ : componentsVersion_;
        uint64_t& seen = inParent ? parentLookupVersion_ : lookupVersion_;
        auto& list = inParent ? parentLookups_ : lookups_;
        if (seen != now) {
            list.clear();
            seen = now;
        }
        for (const Lookup& l : list)
            if (l.type == &type) {
                out = l.found;
                return true;
            }
        return false;
    }
    void Remember(const std::type_info& type, bool inParent, void* found) const {
        (inParent ? parentLookups_ : lookups_).push_back({&type, found});
    }
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    static inline uint64_t structureVersion_ = 1;
    static inline uint64_t sceneVersion_ = 1;
    uint64_t componentsVersion_ = 1;
    mutable std::vector<Lookup> lookups_;
    mutable std::vector<Lookup> parentLookups_;
    mutable uint64_t lookupVersion_ = 0;
    mutable uint64_t parentLookupVersion_ = 0;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Entity>> children_;
    Transform* transform_ = nullptr;
    Entity* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool selfActive_ = true;
    bool treeActive_ = true;
    bool destroyed_ = false;
};

// Copies of prefabs or of live objects. The whole copy is built before any OnCreate runs.
Entity* Spawn(const Entity& original, Transform* parent = nullptr);
Entity* Spawn(const Entity& original, const Vec3& position, const Quat& rotation,
              Transform* parent = nullptr);
Entity* Spawn(const Prefab& prefab, Transform* parent = nullptr);
Entity* Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

}  // namespace engine

namespace engine {

template <typename T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !treeActive_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !treeActive_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <typename T>
T* Entity::GetComponentInParent() const {
    if (void* hit; Remembered(typeid(T), true, hit)) return static_cast<T*>(hit);
    T* found = nullptr;
    for (const Entity* g = this; g && !found; g = g->parent_) found = g->GetComponent<T>();
    Remember(typeid(T), true, found);
    return found;
}

}  // namespace engine
