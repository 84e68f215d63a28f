#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Entity;
class Transform;
class Collider;
class Routine;
struct RoutineHandle;

// A piece of behaviour or data on an entity. Life cycle, per component:
//   OnCreate      once, when it first exists on an active entity (after a whole prefab copy is built)
//   OnActivate    each time it becomes enabled and active in the tree (after OnCreate)
//   Start         once, before its first Update or FixedStep
//   FixedStep     at every fixed step; Update, AfterUpdate once a frame; overlaps at fixed steps
//   OnDeactivate  when it stops being enabled and active (also before destruction)
//   OnDestroy     once, at the end of the frame in which it was destroyed (if it was created)
// Deactivating or destroying the entity stops the component's routines; disabling it does not.
//
// The scene manager walks a component in the FixedStep, Update and AfterUpdate phases only when its
// type overrides that method, which Make<T> reads off T's member pointers; a component constructed any
// other way is walked in all three, as before.
class Component : public Object {
public:
    enum Phase : uint8_t { kFixedStepPhase = 1, kUpdatePhase = 2, kAfterUpdatePhase = 4, kAllPhases = 7 };

    Component() = default;
    Component(const Component& o) : Object(o), uiRole_(o.uiRole_), enabled_(o.enabled_), phases_(o.phases_) {}
    ~Component() override;

    template <typename T, typename... Args>
    static std::unique_ptr<T> Make(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->phases_ = PhasesOf<T>();
        return c;
    }
    // The phases T's own methods (or those of a base between T and Component) take part in. An
    // override must be public for this to see it, which the compiler enforces.
    template <typename T>
    static constexpr uint8_t PhasesOf() {
        using None = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedStep), None> ? 0 : kFixedStepPhase) |
               (std::is_same_v<decltype(&T::Update), None> ? 0 : kUpdatePhase) |
               (std::is_same_v<decltype(&T::AfterUpdate), None> ? 0 : kAfterUpdatePhase);
    }
    uint8_t phases() const { return phases_; }
    // What the UI's per-frame walks take this for (0: nothing of theirs); see UiRole.h.
    uint8_t uiRole() const { return uiRole_; }

    Entity* entity() const { return entity_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool HasTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsRunning() const;

    // The same look-ups on entity(); where they are used, Entity.h must be included (G only
    // defers that need to the point of use, so this header does not pull the object model in).
    template <typename T, typename G = Entity>
    T* GetComponent() const {
        return static_cast<const G*>(entity_)->template GetComponent<T>();
    }
    template <typename T, typename G = Entity>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<const G*>(entity_)->template GetComponentInChildren<T>(includeInactive);
    }
    template <typename T, typename G = Entity>
    T* GetComponentInParent() const {
        return static_cast<const G*>(entity_)->template GetComponentInParent<T>();
    }
    template <typename T, typename G = Entity>
    std::vector<T*> GetComponents() const {
        return static_cast<const G*>(entity_)->template GetComponents<T>();
    }
    template <typename T, typename G = Entity>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return static_cast<const G*>(entity_)->template GetComponentsInChildren<T>(includeInactive);
    }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void Start() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void AfterUpdate() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroy() {}
    virtual void OnOverlapBegin(Collider*) {}
    virtual void OnOverlapStay(Collider*) {}
    virtual void OnOverlapEnd(Collider*) {}

    bool created() const { return created_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

protected:
    // Set by the UI's own base classes as they are constructed, so a walk reads one byte per component.
    uint8_t uiRole_ = 0;

private:
    friend class Entity;
    friend class SceneManager;

    // Told as OnActivate and OnDeactivate are about to run: engine lists that keep only running
    // components (the renderers that can draw) follow it instead of asking every one each frame.
    virtual void RunningChanged(bool /*running*/) {}

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnActivate ran without a matching OnDeactivate
    bool destroyed_ = false;      // queued for destruction
    bool inStartQueue_ = false;
    uint8_t phases_ = kAllPhases;
    // Positions in the scene manager's lists: all components, then one per phase.
    size_t listIndex_[4] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

}  // namespace engine
