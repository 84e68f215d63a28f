/*
 * Resolves the transform a dropped item moves under, and turns the object's own widget, if it has
 * one, into a hit area.
 */
#include "engine/ui/UIDragDropContainer.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

Transform* UIDragDropContainer::target() const {
    return reparentTarget ? reparentTarget.Get() : transform();
}

void UIDragDropContainer::Awake() {
    if (auto* w = GetComponent<UIWidget>()) w->raycastTarget = true;
}

DESKRAID_COMPONENT(UIDragDropContainer, Component, DESKRAID_FIELD(reparentTarget))

}  // namespace engine
