#pragma once
#include <cstdint>

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/foundation/ProfileEnums.h"

namespace game {

// One attendance reward of the window's layout: what it gives (gems, a character, an item or salary),
// how much or which one, and the layout object that shows it.
struct AttendanceReward {
    eItemType ItemType = eItemType::Gem;
    int64_t Value = 0;
    engine::Ref<engine::Entity> Reward;
};

DESKRAID_STRUCT(AttendanceReward, DESKRAID_FIELD(ItemType), DESKRAID_FIELD(Value), DESKRAID_FIELD(Reward))

}  // namespace game
