/*
 * Connects a component to its game object, the scene manager and the routine scheduler. Enabling
 * and disabling are reported to the scene manager only while the object is active, and routines
 * are started under the same condition, with this component as owner.
 */
#include "engine/scene/Component.h"

#include "engine/routine/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Component::~Component() {
    // The scheduler matches owners by raw address, so routines must be stopped before this address
    // can be reused.
    Scheduler::StopAll(this);
    SceneManager::Unregister(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// Name and tag need an attached component; transform() alone copes with having no object.
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored even when the object is inactive: RefreshActiveInHierarchy passes every component to
    // Activated later.
    enabled_ = on;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (on) SceneManager::Activated(this);
    else SceneManager::Deactivated(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Like the object's own life, a routine needs an active object to run on.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return {};
    return Scheduler::Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Scheduler::Stop(handle); }
void Component::StopAllCoroutines() { Scheduler::StopAll(this); }

}  // namespace engine
