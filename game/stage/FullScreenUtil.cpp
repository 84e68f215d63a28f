/*
 * Fits a UI camera to the screen from Start: a screen narrower than DefaultAspect gets a smaller
 * orthographic size, while other cameras only have their aspect stored.
 */
#include "game/stage/FullScreenUtil.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICamera.h"
#include "game/foundation/Util.h"

namespace game {

DESKRAID_COMPONENT(FullScreenUtil, engine::Component, DESKRAID_FIELD(IsUICam), DESKRAID_FIELD(DefaultAspect))

engine::UICamera* FullScreenUtil::Cam() {
    if (!mCam) mCam = GetComponent<engine::UICamera>();
    return mCam.Get();
}

float FullScreenUtil::OrthographicSize() {
    engine::UICamera* cam = Cam();
    return cam ? cam->orthographicSize : 1.0f;
}

void FullScreenUtil::SetOrthographicSize(float size) {
    if (engine::UICamera* cam = Cam()) cam->orthographicSize = size;
}

void FullScreenUtil::Start() {
    ChangeScreen();
}

void FullScreenUtil::ChangeScreen() {
    float w = 0, h = 0;
    Util::GetScreenSize(w, h);
    SetAspect(DefaultAspect);
    // Guards the division below; the aspect is stored by then, but the camera keeps its size.
    if (h <= 0) return;
    const float screenAspect = w / h;
    // The size is set from the ratio, not multiplied into the old one, so calling again on the
    // same screen shrinks nothing further.
    if (IsUICam && DefaultAspect > screenAspect) SetOrthographicSize(screenAspect / DefaultAspect);
}

engine::GameObject* FullScreenUtil::MainCamera() {
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag(kMainCameraTag)) return tagged;
    return engine::GameObject::Find(kMainCameraName);
}

}  // namespace game
