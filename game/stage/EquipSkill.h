#pragma once
#include <cstdint>
#include <string>

#include "game/data/SkillData.h"
#include "game/foundation/ProfileEnums.h"

namespace game {

// A working copy of one skill row, which the lobby and the HUD change with the owned items' bonuses
// (isUp: a bonus of the same group, isEx: one of the same type). The table's row itself stays untouched.
struct EquipSkill {
    int32_t Index = 0;
    std::string StringIndex;
    std::string Name;
    std::string Description;
    eSkillGroup SkillGroup = eSkillGroup::None;
    eSkillType SkillType = eSkillType::None;
    int32_t Level = 0;
    int32_t UnlockStage = 0;
    int32_t Duration = 0;  // seconds
    int32_t Value = 0;
    int32_t LimitCount = 0;  // uses left in this stage
    std::string PrefabName;
    std::string Icon;
    std::string IconButton;
    bool isEx = false;
    bool isUp = false;

    // Copies every column of the row and clears both bonus flags.
    void Init(const SkillData& data) {
        Index = data.Index;
        StringIndex = data.StringIndex;
        Name = data.Name;
        Description = data.Description;
        SkillGroup = data.SkillGroup;
        SkillType = data.SkillType;
        Level = data.Level;
        UnlockStage = data.UnlockStage;
        Duration = data.Duration;
        Value = data.Value;
        LimitCount = data.LimitCount;
        PrefabName = data.PrefabName;
        Icon = data.Icon;
        IconButton = data.IconButton;
        isEx = false;
        isUp = false;
    }
};

}  // namespace game
