/*
 * Start runs ChangeScreen, which stores the aspect ratio and may set the orthographic size through
 * Cam, the lookup both size accessors share.
 */
#include "game/stage/FullScreenUtil.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/PointerRouter.h"
#include "game/foundation/Util.h"

namespace game {

DESKRAID_COMPONENT(FullScreenUtil, engine::Component, DESKRAID_FIELD(IsUICam), DESKRAID_FIELD(DefaultAspect))

engine::PointerRouter* FullScreenUtil::Cam() {
    // A failed lookup is not remembered, so the next call searches again.
    if (!mCam) mCam = GetComponent<engine::PointerRouter>();
    return mCam.Get();
}

float FullScreenUtil::OrthographicSize() {
    engine::PointerRouter* cam = Cam();
    return cam ? cam->orthographicSize : 1.0f;
}

void FullScreenUtil::SetOrthographicSize(float size) {
    if (engine::PointerRouter* cam = Cam()) cam->orthographicSize = size;
}

void FullScreenUtil::Start() {
    ChangeScreen();
}

void FullScreenUtil::ChangeScreen() {
    float w = 0, h = 0;
    Util::GetScreenSize(w, h);
    SetAspect(DefaultAspect);
    // Guards the division; the aspect ratio is already stored by then.
    if (h <= 0) return;
    const float screenAspect = w / h;
    // An absolute size, not a factor on the current one: 1024x768 gives 1.333 / 1.778 = 0.75,
    // however often this runs.
    if (IsUICam && DefaultAspect > screenAspect) SetOrthographicSize(screenAspect / DefaultAspect);
}

engine::Entity* FullScreenUtil::MainCamera() {
    if (engine::Entity* tagged = engine::Entity::FindTagged(kMainCameraTag)) return tagged;
    return engine::Entity::Find(kMainCameraName);
}

}  // namespace game
