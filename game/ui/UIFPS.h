#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Label;
}

namespace game {

// The frame-rate display of the game scene. It has no window type: it sits in the scene itself, on an
// object that stays active so it keeps measuring, and F3 shows or hides its label.
//
// Rules worth knowing:
// - One interval sums the instantaneous rates (1 / real frame time) of its frames; at its end the
//   label shows their mean, "FPS : 59.94", green above 40, red below 20, white in between.
// - The first interval is empty, so the label is first written on the display's first frame, from a
//   rate measured against the time since start-up.
class UIFPS : public UIWindow {
public:
    engine::Ref<engine::Label> label;
    float updateInterval = 0.5f;
    float accum = 0;
    int32_t frames = 0;
    float timeleft = 0;
    float fps = 15;
    float lastSample = 0;
    int32_t gotIntervals = 0;

    float GetFPS() const { return fps; }
    bool HasFPS() const { return gotIntervals > 2; }

    void Update() override;
};

}  // namespace game
