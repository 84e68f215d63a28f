#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

namespace game {

// The revenge event board on the HUD: one step per highlighted desk taken, four to complete. Completing
// it marks the profile owner for the event stage at the next game-scene load.
class Event : public engine::Component {
public:
    int32_t completeCount = 4;
    int32_t count = 0;
    // One progress icon per step, in order; the icon of step k is activated when step k is done.
    std::vector<engine::Ref<engine::Entity>> spriteIconList;
    engine::Ref<engine::Label> labelProgress;
    engine::Ref<engine::Entity> goActiveEvent;  // shown once the event is complete

    // Back to 0%.
    void Init();
    // One step further; nothing once complete.
    void SetEventCount();
};

}  // namespace game
