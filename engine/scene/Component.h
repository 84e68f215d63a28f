#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
struct RoutineHandle;

// A piece of behaviour or data on a game object. Life cycle, per component:
//   Awake        once, when it first exists on an active object (after a whole prefab copy is built)
//   OnEnable     each time it becomes enabled and active in the hierarchy (after Awake)
//   Start        once, before its first Update or FixedUpdate
//   FixedUpdate  at every fixed step; Update, LateUpdate once a frame; triggers at fixed steps
//   OnDisable    when it stops being enabled and active (also before destruction)
//   OnDestroy    once, at the end of the frame in which it was destroyed (if it was awoken)
// Deactivating or destroying the object stops the component's routines; disabling it does not.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // The same look-ups on gameObject(); where they are used, GameObject.h must be included (G only
    // defers that need to the point of use, so this header does not pull the object model in).
    template <typename T, typename G = GameObject>
    T* GetComponent() const {
        return static_cast<const G*>(gameObject_)->template GetComponent<T>();
    }
    template <typename T, typename G = GameObject>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<const G*>(gameObject_)->template GetComponentInChildren<T>(includeInactive);
    }
    template <typename T, typename G = GameObject>
    T* GetComponentInParent() const {
        return static_cast<const G*>(gameObject_)->template GetComponentInParent<T>();
    }
    template <typename T, typename G = GameObject>
    std::vector<T*> GetComponents() const {
        return static_cast<const G*>(gameObject_)->template GetComponents<T>();
    }
    template <typename T, typename G = GameObject>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return static_cast<const G*>(gameObject_)->template GetComponentsInChildren<T>(includeInactive);
    }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class SceneManager;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;      // queued for destruction
    bool inStartQueue_ = false;
    size_t listIndex_ = SIZE_MAX;  // position in the scene manager's update list
};

}  // namespace engine
