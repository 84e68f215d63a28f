#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Entity;
class PointerRouter;
}  // namespace engine

namespace game {

// Fits a camera to the screen once, on its first frame: the aspect ratio is fixed at 16:9, and the UI
// camera shrinks its orthographic size on screens narrower than that (a 4:3 screen gives 0.75), so the
// 16:9 layouts stay whole. A 16:9 or wider screen keeps the size the layout set.
//
// The camera is the UI camera component on the same object; the aspect ratio is held here until a
// world camera component carries one.
class FullScreenUtil : public engine::Component {
public:
    static constexpr float kDefaultAspect = 16.0f / 9.0f;
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr const char* kMainCameraName = "Main Camera";

    bool IsUICam = false;
    float DefaultAspect = kDefaultAspect;
    engine::Ref<engine::PointerRouter> mCam;

    // The camera on this object, looked up on first use; null when there is none.
    engine::PointerRouter* Cam();
    // The camera's; 1 without a camera. Setting it without a camera does nothing.
    float OrthographicSize();
    void SetOrthographicSize(float size);
    float Aspect() const { return aspect_; }
    void SetAspect(float aspect) { aspect_ = aspect; }

    void Start() override;
    void ChangeScreen();

    // The game's main camera: the active object tagged "MainCamera", else the one named "Main Camera".
    static engine::Entity* MainCamera();

private:
    float aspect_ = kDefaultAspect;
};

}  // namespace game
