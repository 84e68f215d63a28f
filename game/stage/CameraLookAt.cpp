/*
 * Points the object at the main camera's position on each Update; while there is no main camera,
 * its rotation is left alone.
 */
#include "game/stage/CameraLookAt.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/stage/FullScreenUtil.h"

namespace game {

DESKRAID_COMPONENT(CameraLookAt, engine::Component, DESKRAID_FIELD(target))

void CameraLookAt::Update() {
    if (engine::Entity* cam = FullScreenUtil::MainCamera()) transform()->LookAt(cam->transform()->position());
}

}  // namespace game
