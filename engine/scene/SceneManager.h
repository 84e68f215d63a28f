#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoad.h"

namespace engine {

class Component;
class Entity;
class Object;

// Keeps the active scene and the objects that survive scene loads, drives the component life cycle
// and carries out deferred destruction and scene switches at the end of each frame.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    // Fills a freshly created scene; returns false when it knows no scene of that name.
    using SceneLoader = std::function<bool(Scene&, const std::string& name)>;

    static Scene& ActiveScene();
    static Scene& PersistentScene();

    // The switch happens at the end of the current frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<SceneLoad> LoadInBackground(const std::string& name);
    // Frames a load takes before it is ready to activate.
    static void SetAsyncLoadFrames(int frames);

    static void KeepAcrossScenes(Entity* obj);

    // Scenes made in code (tests, placeholders) win over the loader.
    static void RegisterSceneBuilder(const std::string& name, SceneBuilder builder);
    static void SetSceneLoader(SceneLoader loader);
    static bool SceneExists(const std::string& name);

    // Entities and components made while a construction scope is open get their OnCreate together when the
    // outermost scope closes, so a prefab copy is whole before its first OnCreate.
    static void BeginConstruction();
    static void EndConstruction();

    // Frame phases, called by the frame loop.
    static void RunStart();
    static void RunFixedStep();
    static void RunUpdate();
    static void RunAfterUpdate();
    static void EndOfFrame();  // delayed and deferred destruction, then a pending scene switch

    // Destroys everything, persistent objects included, and forgets pending work. For tests and exit.
    static void Reset();

    // Internal bookkeeping used by Entity and Component.
    static void Register(Component* c);
    static void Unregister(Component* c);
    static void Activated(Component* c);
    static void Deactivated(Component* c);
    static void QueueDestroy(Object* obj, float delay);
    static void ForEachRoot(const std::function<bool(Entity*)>& fn);
    static const std::vector<Component*>& AllComponents();
    static bool InConstruction();

private:
    static void DestroyObjectNow(Entity* obj);
    static void DestroyComponentNow(Component* c);
    static void SwitchTo(const std::string& name);
};

// First active object's component of type T (active scene and kept objects).
// Both need T's header and Entity.h where they are used.
template <typename T>
T* FindFirst() {
    for (Component* c : SceneManager::AllComponents())
        if (auto* t = dynamic_cast<T*>(c); t && !t->destroyed() && t->entity()->IsActiveInTree()) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> FindAll() {
    std::vector<T*> out;
    for (Component* c : SceneManager::AllComponents())
        if (auto* t = dynamic_cast<T*>(c); t && !t->destroyed() && t->entity()->IsActiveInTree())
            out.push_back(t);
    return out;
}

}  // namespace engine
