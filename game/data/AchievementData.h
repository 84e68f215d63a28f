#pragma once
#include <cstdint>
#include <string>

#include "game/foundation/ProfileEnums.h"

namespace game {

// An achievement (Data/AchievementData): reached when its family's value reaches Value.
struct AchievementData {
    int32_t Index = 0;  // the profile records reached achievements by this id
    std::string StringIndex;
    eAchievementType AchievementType = eAchievementType::ACHIEVEMENT_STAGE_CLEAR;
    int32_t Value = 0;
    std::string ServiceID;  // the id issued by the game-services platform
};

}  // namespace game
