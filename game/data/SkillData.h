#pragma once
#include <cstdint>
#include <string>

#include "game/foundation/ProfileEnums.h"

namespace game {

// A skill (Data/SkillData); the profile's skill slots hold Index values.
struct SkillData {
    int32_t Index = 0;
    std::string StringIndex;
    std::string Name;         // text key
    std::string Description;  // text key
    eSkillGroup SkillGroup = eSkillGroup::None;
    eSkillType SkillType = eSkillType::None;  // two skills of one type cannot be equipped together
    int32_t Level = 0;
    int32_t UnlockStage = 0;  // equippable once the profile's stage reaches it
    int32_t Duration = 0;     // seconds
    int32_t Value = 0;        // strength: percent of speed added, critical chance in percent, ...
    int32_t LimitCount = 0;   // uses per stage
    std::string PrefabName;   // under "Prefab/Skill/{0}"
    std::string Icon;
    std::string IconButton;
};

}  // namespace game
