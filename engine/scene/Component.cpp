/*
 * Passes a component's changes of state on to the scene manager and its routines to the scheduler,
 * and answers questions about its entity. The destructor withdraws the component from both.
 */
#include "engine/scene/Component.h"

#include "engine/routine/Scheduler.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Component::~Component() {
    Scheduler::StopAll(this);
    SceneManager::Unregister(this);
}

Transform* Component::transform() const {
    return entity_ ? entity_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Unlike transform and IsRunning, this needs the component to be attached, as do tag and
    // HasTag.
    return entity_->name;
}
const std::string& Component::tag() const {
    return entity_->tag;
}
bool Component::HasTag(std::string_view t) const {
    return entity_->tag == t;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive entity only the flag changes and the manager is told nothing.
    if (!entity_ || !entity_->IsActiveInTree() || destroyed_) return;
    if (on)
        SceneManager::Activated(this);
    else
        SceneManager::Deactivated(this);
}

bool Component::IsRunning() const {
    return enabled_ && entity_ && entity_->IsActiveInTree() && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like the object's own life, a routine needs an active object to run on.
    if (!entity_ || !entity_->IsActiveInTree() || destroyed_) return {};
    // enabled_ is not asked, so a disabled component on an active entity can still start routines.
    return Scheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Scheduler::Stop(handle);
}
void Component::StopAllRoutines() {
    Scheduler::StopAll(this);
}

}  // namespace engine
