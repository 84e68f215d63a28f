#pragma once
#include "engine/scene/Component.h"
#include "game/foundation/StageEnums.h"

namespace game {

// Marker on each point of a desk layout: which desk the stage builder puts there, which way it faces and
// who sits at it. No behaviour; the builder reads it once.
class DeskSlot : public engine::Component {
public:
    eDeskType deskType = eDeskType::None;
    eDeskDirection deskDir = eDeskDirection::Front;
    eNPCType npcType = eNPCType::None;
};

}  // namespace game
