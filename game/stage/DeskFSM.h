#pragma once
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/foundation/StageEnums.h"

namespace game {

// A desk of the office: whether someone sits at it, which way a seated character faces (world yaw 180°
// at a Front desk, identity at a Back desk) and whether it is one of the highlighted desks of the revenge
// event. Its child "EventBubble" is the highlight; the builder tags the desk "DESK".
class DeskFSM : public engine::Component {
public:
    // Where a seated character sits relative to his desk, the player and the coworkers alike.
    // The x value is the float just below -0.8.
    static constexpr engine::Vec3 SeatPosition{-0.8000001f, 0.8853552f, -0.7024616f};

    bool isSit = false;
    bool isEventDesk = false;
    eDeskDirection deskDir = eDeskDirection::Front;

    // Someone is seated here by the stage builder.
    void Init(eDeskDirection deskDir);
    // The world rotation of whoever sits here.
    engine::Quat SeatRotation() const;
    // True lights the highlight. False (the player took the desk) puts it out, plays the event sound,
    // shows the event notice and starts CloseEvent.
    void SetEventDesk(bool value);
    // One second later: closes the notice and advances the HUD's event board by one step.
    engine::Routine CloseEvent();
};

}  // namespace game
