#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// Marks a drop target: a dropped item moves under `reparentTarget` (the container's own object when
// unset). The container's object (or a child) needs a hit area for the drop to find it.
class DropZone : public Component {
public:
    Ref<Transform> reparentTarget;

    Transform* target() const;
    void OnCreate() override;
};

}  // namespace engine
