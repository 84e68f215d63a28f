/*
 * When the component starts, queues its whole entity for destruction, treating a negative delay as
 * zero.
 */
#include "engine/scene/AutoDestroy.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

namespace engine {

DESKRAID_COMPONENT(AutoDestroy, Component, DESKRAID_FIELD(delay))

void AutoDestroy::Start() {
    Destroy(entity(), std::max(0.0f, delay));
}

}  // namespace engine
