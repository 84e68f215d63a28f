/*
 * Resolves the transform a dropped item goes under, and on creation makes the object's own widget,
 * if any, a raycast target.
 */
#include "engine/ui/DropZone.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Widget.h"

namespace engine {

Transform* DropZone::target() const {
    return reparentTarget ? reparentTarget.Get() : transform();
}

void DropZone::OnCreate() {
    if (auto* w = GetComponent<Widget>()) w->raycastTarget = true;
}

DESKRAID_COMPONENT(DropZone, Component, DESKRAID_FIELD(reparentTarget))

}  // namespace engine
