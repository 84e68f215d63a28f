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
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* Attach(std::unique_ptr<Component> c);

    // Remembered per type until a component or a parent changes anywhere, so a per-frame call is a
    // short list scan, not a dynamic_cast per component.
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

    // Look-ups stay valid while the structure version stands still. It moves whenever a component
    // is added, queued for destruction or freed and whenever an object changes parent, which is all a
    // component or parent look-up depends on.
    static void StructureChanged() { ++structureVersion_; }
    bool Remembered(const std::type_info& type, bool inParent, void*& out) const {
        if (lookupVersion_ != structureVersion_) {
            lookups_.clear();
            lookupVersion_ = structureVersion_;
        }
        for (const Lookup& l : lookups_)
            if (l.type == &type && l.inParent == inParent) {
                out = l.found;
                return true;
            }
        return false;
    }
    void Remember(const std::type_info& type, bool inParent, void* found) const {
        lookups_.push_back({&type, inParent, found});
    }
    struct Lookup {
        const std::type_info* type;
        bool inParent;
        void* found;
    };
    static inline uint64_t structureVersion_ = 1;
    mutable std::vector<Lookup> lookups_;
    mutable uint64_t lookupVersion_ = 0;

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
