#pragma once
#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"

namespace game {

// Base of the game's long-lived services: one instance of T for the whole run, kept across scene loads
// and reachable from anywhere through INSTANCE(). T derives as `class T : public DontDestroy<T>`.
//
// The first INSTANCE() looks for a T in the loaded scenes; failing that it copies the template
// "Prefab/<T>" (T's registered content name, or T::kTypeName when T declares one), names the copy after
// the class, keeps it across scene loads and calls OnAwake() once. A T that a scene brings along while
// another is stored destroys its own object when it is created, so the first one stays in use.
//
// The instance is held as a Ref: when the world is torn down (tests), the stored instance turns empty
// by itself and the next INSTANCE() finds or creates a new one.
//
// A T that overrides OnCreate or Start must call DontDestroy<T>::OnCreate() / ::Start() from it.
template <class T>
class DontDestroy : public engine::Component {
public:
    // Null when neither the scene nor the resources provide a T.
    static T* INSTANCE();
    static bool IsValid() { return static_cast<bool>(instance); }
    static void Create() { (void)INSTANCE(); }

    // Called once, right after INSTANCE() first found or created the instance.
    virtual void OnAwake() {}
    // Called on the first frame of the stored instance.
    virtual void OnStart() {}

    void OnCreate() override {
        if (instance && instance.Get() != this) engine::Destroy(entity());
    }
    void Start() override {
        if (instance.Get() == this) OnStart();
    }

    // Tests: forget the stored instance without destroying it.
    static void ForgetInstanceForTesting() {
        instance.Reset();
        missedAt = 0;
    }

protected:
    static std::string TypeName();

    static inline engine::Ref<T> instance;
    static inline uint64_t missedAt = 0;  // the scene version at the last miss
};

template <class T>
std::string DontDestroy<T>::TypeName() {
    if constexpr (requires { T::kTypeName; }) {
        return std::string(T::kTypeName);
    } else {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(std::type_index(typeid(T)));
        return type ? type->name : std::string();
    }
}

template <class T>
T* DontDestroy<T>::INSTANCE() {
    if (instance) return instance.Get();
    // A miss costs a scan and a load; it stands until the scene changes.
    if (missedAt == engine::Entity::sceneVersion()) return nullptr;

    T* found = engine::FindFirst<T>();
    if (!found) {
        const std::string name = TypeName();
        if (name.empty()) {
            engine::Log::Error("DontDestroy: the singleton type {} is not a registered component",
                               typeid(T).name());
            missedAt = engine::Entity::sceneVersion();
            return nullptr;
        }
        const std::string path = fmt::format(fmt::runtime(ResourcePaths::Singleton), name);
        if (engine::Entity* copy = Util::LoadResource(path, nullptr, true)) {
            copy->name = name;
            found = copy->GetComponent<T>();
            if (!found) engine::Log::Error("{}: the template carries no {} component", path, name);
        }
    }
    instance = found;
    if (found) {
        engine::SceneManager::KeepAcrossScenes(found->entity());
        found->OnAwake();
    } else {
        missedAt = engine::Entity::sceneVersion();
    }
    return found;
}

}  // namespace game
