#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// A billboard: turns its object's forward axis toward the main camera every frame.
class CameraLookAt : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // a layout slot; the camera is what is looked at

    void Update() override;
};

}  // namespace game
